#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/http_text.h"
#include "platform/main_loop.h"

namespace platform {
namespace {

using http_text::EqualsNoCase;
using http_text::StartsWithNoCase;

void GlobalInit() {
  // A static initialiser runs once even when several threads arrive together, so concurrent
  // HttpFetch calls share one global set-up.
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

struct Transfer {
  const HttpRequest* request = nullptr;
  HttpResponse* response = nullptr;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Counts the bytes as they arrive, so the cap holds even when the server announces no length. A
  // body of exactly maxBodyBytes is still accepted.
  if (t->response->body.size() + n > t->request->maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->response->body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (StartsWithNoCase(line, "HTTP/")) {
    t->response->headers.clear();  // a new answer (after a redirect or a 100)
    return n;
  }
  const size_t colon = line.find(':');
  // The blank line that ends the headers has no colon and is skipped here. Returning n tells curl
  // the line was consumed; any other count would end the transfer.
  if (colon == std::string_view::npos) return n;
  auto trim = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
  };
  t->response->headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
  return n;
}

std::atomic<bool> g_abandoned{false};

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return g_abandoned.load() || (t->request->abort != nullptr && t->request->abort->load()) ? 1 : 0;
}

HttpError ErrorOf(CURLcode code, bool tooLarge) {
  if (tooLarge) return HttpError::TooLarge;
  switch (code) {
    case CURLE_OK: return HttpError::None;
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::BadScheme;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return HttpError::NoConnection;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    case CURLE_TOO_MANY_REDIRECTS: return HttpError::TooManyRedirects;
    default: return HttpError::Failed;
  }
}

// One worker thread for HttpSend / HttpSendOnWorker; joined at exit, abandoning what is left.
class Worker {
 public:
  // curl (and the TLS library's exit handler) set up before this worker: at exit the worker's
  // thread is joined first, then the TLS library frees what the thread held.
  Worker() { GlobalInit(); }
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      abort_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    // Their owners wait for an answer: each gets one.
    Abandon();
  }
  void Add(HttpRequest request, std::function<void(HttpResponse)> answer) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_) {
      lock.unlock();
      if (answer) answer(Abandoned());
      return;
    }
    request.abort = &abort_;
    jobs_.push_back(Job{std::move(request), std::move(answer), PendingAnswer()});
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
  }

 private:
  struct Job {
    HttpRequest request;
    std::function<void(HttpResponse)> answer;
    PendingAnswer pending;
  };
  void Run() {
    for (;;) {
      std::optional<Job> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        job.emplace(std::move(jobs_.front()));
        jobs_.pop_front();
      }
      HttpResponse response = HttpFetch(job->request);
      if (job->answer) job->answer(std::move(response));
    }
  }

 public:
  // Answers what is queued without fetching it; the worker goes on for later requests.
  void Abandon() {
    std::deque<Job> left;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      left.swap(jobs_);
    }
    for (Job& job : left) {
      if (job.answer) job.answer(Abandoned());
    }
  }
  static HttpResponse Abandoned() {
    HttpResponse r;
    r.error = HttpError::Failed;
    r.errorText = "failed: abandoned at exit";
    return r;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stop_ = false;
  std::atomic<bool> abort_{false};
  std::thread thread_;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

HttpResponse HttpFetch(const HttpRequest& request) {
  if (g_abandoned) return Worker::Abandoned();
  HttpResponse response;
  if (!IsHttpUrl(request.url)) {
    response.error = HttpError::BadScheme;
    response.errorText = "not an http or https address: " + request.url;
    return response;
  }
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.error = HttpError::Failed;
    response.errorText = "cannot start a transfer";
    return response;
  }
  Transfer transfer{&request, &response, false};
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const auto& [key, value] : request.headers) headers = curl_slist_append(headers, (key + ": " + value).c_str());

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, request.maxRedirects)));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (EqualsNoCase(request.method, "POST")) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // A POST redirected (301, 302, 303) stays a POST with its body: never a GET that drops it.
    curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
  }

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  response.error = ErrorOf(code, transfer.tooLarge);
  if (response.error != HttpError::None) {
    response.errorText = std::string(HttpErrorName(response.error)) + ": " +
                         (errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(code)));
    response.body.clear();
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

void HttpSendOnWorker(HttpRequest request, std::function<void(HttpResponse)> answer) {
  TheWorker().Add(std::move(request), std::move(answer));
}

void AbandonHttpTransfers() {
  g_abandoned = true;
  TheWorker().Abandon();
}

void ResumeHttpTransfers() { g_abandoned = false; }

void HttpSend(HttpRequest request, std::function<void(HttpResponse)> answer) {
  HttpSendOnWorker(std::move(request), [answer = std::move(answer)](HttpResponse response) mutable {
    // Counted until the main loop has run it.
    auto pending = std::make_shared<PendingAnswer>();
    PostToMainLoop([answer = std::move(answer), response = std::move(response), pending]() mutable {
      if (answer) answer(std::move(response));
      // Released right after the callback returns, not whenever the posted closure happens to be
      // destroyed.
      pending->Release();
    });
  });
}

}  // namespace platform
