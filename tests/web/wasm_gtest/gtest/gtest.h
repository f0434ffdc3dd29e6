#pragma once
// The few GoogleTest macros the shared compositor test uses, for the WebAssembly build (which
// has no GoogleTest): that test runs as it is, with the web build's blend paths, under Node's WASI.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace wasm_gtest {

inline std::vector<std::pair<std::string, void (*)()>>& Tests() {
  static std::vector<std::pair<std::string, void (*)()>> tests;
  return tests;
}
inline int& Failures() {
  static int failures = 0;
  return failures;
}

// One failed check: its place, what failed and the message streamed after it.
class Report {
 public:
  Report(const char* file, int line, const char* what) : file_(file), line_(line) { message_ << what; }
  Report(const Report&) = delete;
  ~Report() {
    ++Failures();
    std::printf("%s:%d: failed: %s\n", file_, line_, message_.str().c_str());
  }
  template <class T>
  Report& operator<<(const T& value) {
    message_ << (first_ ? " " : "") << value;
    first_ = false;
    return *this;
  }

 private:
  const char* file_;
  int line_;
  bool first_ = true;
  std::ostringstream message_;
};
struct Return {
  void operator=(const Report&) const {}
};

inline int Register(const char* name, void (*test)()) {
  Tests().emplace_back(name, test);
  return 0;
}

}  // namespace wasm_gtest

#define TEST(suite, name)                                               \
  static void suite##_##name##_Test();                                  \
  [[maybe_unused]] static const int suite##_##name##_registered =       \
      ::wasm_gtest::Register(#suite "." #name, &suite##_##name##_Test); \
  static void suite##_##name##_Test()

#define WASM_GTEST_EXPECT(ok, what) \
  if (ok) {                         \
  } else ::wasm_gtest::Report(__FILE__, __LINE__, what)
#define WASM_GTEST_ASSERT(ok, what) \
  if (ok) {                         \
  } else return ::wasm_gtest::Return() = ::wasm_gtest::Report(__FILE__, __LINE__, what)

#define EXPECT_TRUE(c) WASM_GTEST_EXPECT((c), #c)
#define EXPECT_FALSE(c) WASM_GTEST_EXPECT(!(c), "not " #c)
#define EXPECT_EQ(a, b) WASM_GTEST_EXPECT((a) == (b), #a " == " #b)
#define EXPECT_NE(a, b) WASM_GTEST_EXPECT((a) != (b), #a " != " #b)
#define EXPECT_GE(a, b) WASM_GTEST_EXPECT((a) >= (b), #a " >= " #b)
#define EXPECT_LE(a, b) WASM_GTEST_EXPECT((a) <= (b), #a " <= " #b)
#define EXPECT_GT(a, b) WASM_GTEST_EXPECT((a) > (b), #a " > " #b)
#define EXPECT_LT(a, b) WASM_GTEST_EXPECT((a) < (b), #a " < " #b)
#define EXPECT_NEAR(a, b, e) WASM_GTEST_EXPECT(std::fabs((a) - (b)) <= (e), #a " near " #b)
#define ASSERT_TRUE(c) WASM_GTEST_ASSERT((c), #c)
#define ASSERT_EQ(a, b) WASM_GTEST_ASSERT((a) == (b), #a " == " #b)

int main() {
  for (const auto& [name, test] : ::wasm_gtest::Tests()) {
    const int before = ::wasm_gtest::Failures();
    test();
    std::printf("%s %s\n", ::wasm_gtest::Failures() == before ? "ok    " : "FAILED", name.c_str());
  }
  std::printf("%zu tests, %d failed checks\n", ::wasm_gtest::Tests().size(), ::wasm_gtest::Failures());
  return ::wasm_gtest::Failures() == 0 ? 0 : 1;
}
