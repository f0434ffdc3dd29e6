/*
 * Reads a tab-separated board file into rows, each holding the known answer and the board already
 * parsed for the solver. Loading is all or nothing: one short line or unparsable board discards
 * the rows read so far and leaves the reason in the error text.
 */
#pragma once
// The benchmark boards (bench/data/boards.tsv): id, capacity, board text (tubes top-first),
// solvable, optimal moves, and the rest of the columns as given.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "solver/solver_board.h"

namespace bench_boards {

struct Row {
  std::string id;
  int capacity = 0;
  std::string text;
  bool solvable = false;
  // Stays -1 where the file has "-", meaning no known optimum.
  int optimalMoves = -1;
  SolverBoard board;
};

// The error pointer must not be null, since failures write through it.
inline std::vector<Row> Load(const std::string& path, std::string* error) {
  std::vector<Row> rows;
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open " + path;
    return rows;
  }
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> cols;
    std::stringstream ss(line);
    std::string col;
    while (std::getline(ss, col, '\t')) cols.push_back(col);
    if (cols.size() < 5) {
      *error = "short line: " + line;
      return {};
    }
    Row r;
    r.id = cols[0];
    r.capacity = std::stoi(cols[1]);
    r.text = cols[2];
    r.solvable = cols[3] == "yes";
    r.optimalMoves = cols[4] == "-" ? -1 : std::stoi(cols[4]);
    auto board = solver_board::ParseBoardText(r.text, r.capacity, error);
    if (!board) {
      *error = r.id + ": " + *error;
      return {};
    }
    r.board = std::move(*board);
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace bench_boards
