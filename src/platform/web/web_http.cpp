// HTTP in the browser: every request goes to the page's fetch (web/host.js), which answers
// through tubesort_http_answer on the main loop. The page has no threads, so nothing blocks:
// HttpFetch, which would, answers Failed.
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/http.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/web/web_imports.h"

namespace platform {
namespace {

struct Waiting {
  HttpRequest request;
  std::function<void(HttpResponse)> answer;
};

std::map<int32_t, Waiting>& InFlight() {
  static std::map<int32_t, Waiting> requests;
  return requests;
}

void Send(HttpRequest request, std::function<void(HttpResponse)> answer) {
  if (!IsHttpUrl(request.url)) {
    HttpResponse r;
    r.error = HttpError::BadScheme;
    r.errorText = "not an http or https address: " + request.url;
    answer(std::move(r));
    return;
  }
  static int32_t next = 0;
  const int32_t id = ++next;
  std::string headers;
  for (const auto& [name, value] : request.headers) headers += name + ": " + value + "\n";
  const auto timeoutMs = static_cast<int32_t>(request.timeoutSeconds * 1000);
  web_http_send(id, request.method.data(), request.method.size(), request.url.data(), request.url.size(), headers.data(),
                headers.size(), request.body.data(), request.body.size(), timeoutMs);
  InFlight().emplace(id, Waiting{std::move(request), std::move(answer)});
}

}  // namespace

HttpResponse HttpFetch(const HttpRequest& request) {
  HttpResponse r;
  r.error = HttpError::Failed;
  r.errorText = "no blocking HTTP in the browser: " + request.url;
  return r;
}

void HttpSendOnWorker(HttpRequest request, std::function<void(HttpResponse)> answer) {
  Send(std::move(request), std::move(answer));
}

void HttpSend(HttpRequest request, std::function<void(HttpResponse)> answer) {
  // The page answers between frames; the game hears of it in the frame's posted calls.
  auto pending = std::make_shared<PendingAnswer>();
  Send(std::move(request), [answer = std::move(answer), pending](HttpResponse response) mutable {
    PostToMainLoop([answer = std::move(answer), response = std::move(response), pending]() mutable {
      if (answer) answer(std::move(response));
      pending->Release();
    });
  });
}

}  // namespace platform

// The page's answer to request `id`: `error` is 0 (an answer came), 1 no connection, 2 timeout;
// the headers as "name: value" lines. Called by the page with strings in the module's memory
// (malloc'd by it, freed here).
extern "C" __attribute__((export_name("tubesort_http_answer"))) void tubesort_http_answer(int32_t id, int32_t error,
                                                                                          int32_t status, char* headers,
                                                                                          size_t headersLen, char* body,
                                                                                          size_t bodyLen) {
  using namespace platform;
  auto it = InFlight().find(id);
  std::string headerText(headers != nullptr ? headers : "", headersLen);
  std::string bodyText(body != nullptr ? body : "", bodyLen);
  std::free(headers);
  std::free(body);
  if (it == InFlight().end()) return;
  Waiting waiting = std::move(it->second);
  InFlight().erase(it);
  HttpResponse r;
  r.error = error == 0 ? HttpError::None : error == 2 ? HttpError::Timeout : HttpError::NoConnection;
  if (error != 0) r.errorText = std::string(HttpErrorName(r.error)) + ": " + waiting.request.url;
  r.status = status;
  size_t start = 0;
  while (start < headerText.size()) {
    size_t end = headerText.find('\n', start);
    if (end == std::string::npos) end = headerText.size();
    const std::string line = headerText.substr(start, end - start);
    if (const size_t colon = line.find(':'); colon != std::string::npos) {
      size_t v = colon + 1;
      while (v < line.size() && line[v] == ' ') ++v;
      r.headers.emplace_back(line.substr(0, colon), line.substr(v));
    }
    start = end + 1;
  }
  if (bodyText.size() > waiting.request.maxBodyBytes) {
    r.error = HttpError::TooLarge;
    r.errorText = "body larger than " + std::to_string(waiting.request.maxBodyBytes) + " bytes";
  } else {
    r.body = std::move(bodyText);
  }
  if (waiting.answer) waiting.answer(std::move(r));
}
