#pragma once
// What the three programs share about their command lines (CLI11): --help to standard output
// with exit 0, every usage error to standard error naming what is wrong, with exit 2.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/version.h"

namespace cli {

constexpr int kUsageError = 2;

// Parses the command line: -1 to go on, else the exit code to return at once.
inline int Parse(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
    return -1;
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e, std::cout, std::cerr);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e, std::cout, std::cerr);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e, std::cout, std::cerr);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "%s: %s\n(see %s --help)\n", app.get_name().c_str(), e.what(), app.get_name().c_str());
    return kUsageError;
  }
}

// --version: "tubesort-levels 1.0.0 (commit 0123456789ab)" on standard output, exit 0.
inline void AddVersion(CLI::App& app) {
  app.set_version_flag(
      "--version", [&app] { return app.get_name() + " " + VersionText(); }, "print the version and exit");
}

// A whole number in [lo, hi], checked before CLI11 converts it: "must be a whole number from lo
// to hi, not 'abc'".
inline CLI::Validator WholeNumber(long long lo, long long hi) {
  const std::string range = "from " + std::to_string(lo) + " to " + std::to_string(hi);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) {
          return "must be a whole number " + range + ", not '" + text + "'";
        }
        return {};
      },
      "");  // no description: the help shows the option's own label, not "N:from 0 to 9"
}

// A number in [lo, hi] (decimals allowed).
inline CLI::Validator Number(double lo, double hi) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "from %g to %g", lo, hi);
  const std::string range = buffer;
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || errno != 0 || !(v >= lo && v <= hi)) {
          return "must be a number " + range + ", not '" + text + "'";
        }
        return {};
      },
      "");  // no description: the help shows the option's own label, not "N:from 0 to 9"
}

// KEY=VALUE with a key: "--pref takes KEY=VALUE, not 'x'".
inline CLI::Validator KeyValue(const std::string& option) {
  return CLI::Validator(
      [=](std::string& kv) -> std::string {
        const size_t eq = kv.find('=');
        return eq == std::string::npos || eq == 0 ? option + " takes KEY=VALUE, not '" + kv + "'" : std::string();
      },
      "");
}

// A file to write whose folder must be there already: nothing makes folders on the way.
inline CLI::Validator InExistingFolder() {
  return CLI::Validator(
      [](std::string& path) -> std::string {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code ec;
        if (folder.empty() || std::filesystem::is_directory(folder, ec)) return {};
        return "the folder " + folder.string() + " does not exist";
      },
      "");
}

// A file to read that is not a folder (a folder opens, reads as nothing and would run nothing).
inline CLI::Validator NotAFolder(const std::string& what) {
  return CLI::Validator(
      [=](std::string& path) -> std::string {
        std::error_code ec;
        return std::filesystem::is_directory(path, ec) ? path + " is a folder, not " + what : std::string();
      },
      "");
}

// A window or picture size written WxH.
inline bool ParseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  width = w;
  height = h;
  return true;
}

// WxH within [minW..maxW] x [minH..maxH].
inline CLI::Validator SizeValidator(int minW, int minH, int maxW, int maxH) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        int w = 0, h = 0;
        if (!ParseSize(text, w, h)) return "a size is written WxH, e.g. 540x960, not '" + text + "'";
        if (w < minW || h < minH || w > maxW || h > maxH) {
          return "size " + text + " is outside " + std::to_string(minW) + "x" + std::to_string(minH) + " to " +
                 std::to_string(maxW) + "x" + std::to_string(maxH);
        }
        return {};
      },
      "");
}

}  // namespace cli
