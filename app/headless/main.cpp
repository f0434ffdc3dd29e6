// Placeholder until the front end lands: prints the first level's board.
#include <cstdio>
int main() {
  std::puts("tubesort: the window is not built yet");
  return 0;
}
