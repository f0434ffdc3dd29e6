#pragma once
// HTTP client (libcurl): GET and POST over http and https only, with a connect and a total
// timeout, a cap on the body size and a limited number of redirects (a POST stays a POST with
// its body through 301, 302 and 303).
//
//   HttpRequest r;
//   r.url = "https://example.org/config.json";
//   HttpSend(r, [](const HttpResponse& a) { if (a.ok() && a.status == 200) Use(a.body); });
//
// HttpSend runs the request on the client's worker thread and hands the answer to the main loop
// (see platform/main_loop.h). HttpSendOnWorker answers on the worker thread itself, for services
// that answer there. HttpFetch blocks the calling thread (for worker threads of their own).
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class HttpError {
  None,          // an answer came (any status)
  BadScheme,     // not an http or https address (also a redirect to one)
  NoConnection,  // name not resolved, connection refused or reset
  Timeout,       // connect or total timeout
  TooLarge,      // the body is larger than the cap
  TooManyRedirects,
  Failed,  // any other transfer failure
};
std::string_view HttpErrorName(HttpError error);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  HttpHeaders headers;
  std::string body;  // POST
  double connectTimeoutSeconds = 5;
  double timeoutSeconds = 15;
  size_t maxBodyBytes = 1 << 20;
  int maxRedirects = 3;
  // Set to true from another thread to abandon the transfer (answered as Failed).
  const std::atomic<bool>* abort = nullptr;
};

struct HttpResponse {
  HttpError error = HttpError::None;
  std::string errorText;  // what went wrong, for log lines
  int status = 0;         // the final answer's status (0 without an answer)
  HttpHeaders headers;    // the final answer's headers
  std::string body;

  bool ok() const { return error == HttpError::None; }
  // First header of that name, case-insensitively.
  std::optional<std::string> Header(std::string_view name) const;
};

// "http://host..." or "https://host..." (scheme case-insensitive), with a host and no spaces
// or control characters.
bool IsHttpUrl(std::string_view url);

HttpResponse HttpFetch(const HttpRequest& request);
// At quit: the transfer under way and every one queued end at once (answered as Failed, "abandoned
// at exit"), so that nothing waits on the network; later requests are answered the same way.
void AbandonHttpTransfers();
// Undoes the above (tests that go on in the same process).
void ResumeHttpTransfers();
void HttpSendOnWorker(HttpRequest request, std::function<void(HttpResponse)> answer);
void HttpSend(HttpRequest request, std::function<void(HttpResponse)> answer);

}  // namespace platform
