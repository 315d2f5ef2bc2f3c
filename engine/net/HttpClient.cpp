/*
 * Runs HTTP transfers on one worker thread and hands the results back to the thread that calls
 * Deliver. Send files the callback under a new id and queues the job; Run picks it up, drives it
 * through libcurl's multi interface, and Finish turns the outcome into an HttpResult, decoding
 * pictures while still on the worker. m_Mutex guards the two queues, m_Incoming and m_Finished.
 * The callback map and the id counter have no lock, so Send, Deliver and Outstanding belong on one
 * thread.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <stb_image.h>

#include <algorithm>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/net/Utf8.h"

namespace eng {

const char* FailureName(HttpResult::Failure f) {
    switch (f) {
        case HttpResult::Failure::None:
            return "ok";
        case HttpResult::Failure::BadAddress:
            return "not an http or https address";
        case HttpResult::Failure::Connect:
            return "cannot connect";
        case HttpResult::Failure::Timeout:
            return "timed out";
        case HttpResult::Failure::HttpStatus:
            return "server error status";
        case HttpResult::Failure::TooLarge:
            return "body too large";
        case HttpResult::Failure::Redirect:
            return "refused redirect";
        case HttpResult::Failure::Transfer:
            return "transfer failed";
        case HttpResult::Failure::NotText:
            return "body is not UTF-8 text";
        case HttpResult::Failure::NotImage:
            return "body is not a picture";
        case HttpResult::Failure::Cancelled:
            return "cancelled";
    }
    return "unknown";
}

namespace {

// Only s is folded, and only A to Z, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsHttpAddress(std::string_view url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
    // libcurl would read what follows a NUL or a line break differently from what the caller meant.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || u == ' ';
    });
}

// One transfer on the worker.
struct Transfer {
    std::uint64_t id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    std::string body;
    std::string form;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A body of exactly maxBodyBytes passes; the chunk that would exceed it is dropped whole. The
    // flag lets Finish tell this stop from other write errors.
    if (t->body.size() + n > t->request.maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

// Joins the pairs percent-encoded: a = "x y" and b = "1&2" become a=x%20y&b=1%262, so separators
// inside values cannot split a field.
std::string EncodeForm(CURL* easy, const HttpRequest& r) {
    std::string out;
    for (const auto& [key, value] : r.form) {
        if (!out.empty()) out += '&';
        char* k = curl_easy_escape(easy, key.data(), static_cast<int>(key.size()));
        char* v = curl_easy_escape(easy, value.data(), static_cast<int>(value.size()));
        if (k) out += k;
        out += '=';
        if (v) out += v;
        curl_free(k);
        curl_free(v);
    }
    return out;
}

// libcurl keeps the addresses of t, t.error and the text of t.form, so the Transfer must stay in
// place until its handle is cleaned up; Run holds it in a unique_ptr for that.
void Configure(Transfer& t) {
    CURL* e = t.easy;
    const HttpRequest& r = t.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
    // libcurl reads -1 as no limit, so negatives become 0; with 0 a 3xx answer is not followed and
    // ends as HttpStatus.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, std::max(0L, r.maxRedirects));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Zero would mean libcurl's own default here and no limit at all for the total below, hence
    // the floor of 1 ms.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, r.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, r.totalTimeoutMs));
    // Stops early when the size is known up front; WriteBody enforces the cap when it is not.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Gloamwick/1.0");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (r.method == HttpRequest::Method::PostForm) {
        t.form = EncodeForm(e, r);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.form.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.form.c_str());
    }
}

void Decode(HttpResult& r) {
    int w = 0, h = 0, n = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(r.body.data());
    const int size = static_cast<int>(std::min<size_t>(r.body.size(), 0x7fffffff));
    // Reads only the picture's header first, so an oversized one is turned down before its pixels
    // are allocated.
    if (size == 0 || !stbi_info_from_memory(data, size, &w, &h, &n) || w <= 0 || h <= 0 ||
        w > HttpClient::kMaxImageSide || h > HttpClient::kMaxImageSide) {
        r.failure = HttpResult::Failure::NotImage;
        r.error = "not a picture, or larger than 4096 pixels a side";
        return;
    }
    unsigned char* px = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!px) {
        r.failure = HttpResult::Failure::NotImage;
        r.error = "the picture does not decode";
        return;
    }
    const size_t row = static_cast<size_t>(w) * 4;
    r.pixels.resize(row * h);
    // Flips the rows, as stb_image gives the top one first: with h = 3, output row 0 comes from
    // source row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(px + static_cast<size_t>(h - 1 - y) * row, row, r.pixels.data() + y * row);
    stbi_image_free(px);
    r.width = w;
    r.height = h;
    r.body.clear();
    r.body.shrink_to_fit();
}

// Maps libcurl's code to a Failure. It must run before the easy handle is cleaned up, since it
// still queries it, and it moves the body out only on success, so the page sent with a 404 is
// dropped.
HttpResult Finish(Transfer& t, CURLcode code) {
    HttpResult r;
    r.url = t.request.url;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    using F = HttpResult::Failure;
    const std::string detail = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
    switch (code) {
        case CURLE_OK:
            if (status < 200 || status > 299) {
                r.failure = F::HttpStatus;
                r.error = "HTTP status " + std::to_string(status);
            } else if (t.request.requireUtf8 && !IsValidUtf8(t.body)) {
                r.failure = F::NotText;
                r.error = "the body is not valid UTF-8";
            }
            break;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            r.failure = F::Connect;
            r.error = detail;
            break;
        case CURLE_OPERATION_TIMEDOUT:
            r.failure = F::Timeout;
            r.error = detail;
            break;
        case CURLE_FILESIZE_EXCEEDED:
            r.failure = F::TooLarge;
            r.error = "the body is larger than " + std::to_string(t.request.maxBodyBytes) + " bytes";
            break;
        // Send has already checked the scheme of the first address, so an unsupported one here
        // came from a redirect.
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_UNSUPPORTED_PROTOCOL:
            r.failure = F::Redirect;
            r.error = detail;
            break;
        // WriteBody's refusal arrives as a write error, so the flag is looked at before calling it
        // a broken transfer.
        default:
            if (t.tooLarge) {
                r.failure = F::TooLarge;
                r.error = "the body is larger than " + std::to_string(t.request.maxBodyBytes) + " bytes";
            } else {
                r.failure = F::Transfer;
                r.error = detail;
            }
            break;
    }
    if (r.Ok()) {
        r.body = std::move(t.body);
        if (t.request.decodeImage) Decode(r);
    }
    return r;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClient::HttpClient() {
    GlobalInit();
    // The worker reads m_Multi at once, so it must exist before the thread starts.
    m_Multi = curl_multi_init();
    m_Worker = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    // The flag goes up before the wakeup so that the woken worker sees it; the join must precede
    // the cleanup because Run still detaches its handles from the multi.
    m_Stop = true;
    curl_multi_wakeup(static_cast<CURLM*>(m_Multi));
    m_Worker.join();
    curl_multi_cleanup(static_cast<CURLM*>(m_Multi));
}

std::uint64_t HttpClient::Send(HttpRequest request, Callback done) {
    const std::uint64_t id = m_NextId++;
    m_Callbacks.emplace(id, std::move(done));
    if (!IsHttpAddress(request.url)) {
        // Refused here, answered like any other result: on a later Deliver().
        HttpResult r;
        r.url = request.url;
        r.failure = HttpResult::Failure::BadAddress;
        r.error = "only http and https addresses without spaces or control characters are fetched";
        std::lock_guard lock(m_Mutex);
        m_Finished.push_back({id, std::move(r)});
        m_ResultReady.notify_all();
        return id;
    }
    {
        std::lock_guard lock(m_Mutex);
        m_Incoming.push_back({id, std::move(request)});
    }
    // Without this the job could wait out the worker's poll, up to 1000 ms.
    curl_multi_wakeup(static_cast<CURLM*>(m_Multi));
    return id;
}

int HttpClient::Deliver() {
    std::deque<Done> ready;
    {
        std::lock_guard lock(m_Mutex);
        if (m_Finished.empty()) return 0;
        // Swapping lets callbacks run without the lock, so one may call Send; results arriving
        // meanwhile wait for the next Deliver.
        ready.swap(m_Finished);
    }
    int ran = 0;
    for (Done& d : ready) {
        auto it = m_Callbacks.find(d.id);
        if (it == m_Callbacks.end()) continue;
        Callback cb = std::move(it->second);
        // Erased before the call, so the callback may change the map and Outstanding no longer
        // counts it.
        m_Callbacks.erase(it);
        if (cb) cb(d.result);
        ++ran;
    }
    return ran;
}

bool HttpClient::WaitForResult(int timeoutMs) {
    std::unique_lock lock(m_Mutex);
    // The predicate covers a result queued before the wait began and filters out spurious wakeups.
    return m_ResultReady.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this] { return !m_Finished.empty(); });
}

void HttpClient::Run() {
    auto* multi = static_cast<CURLM*>(m_Multi);
    std::vector<std::unique_ptr<Transfer>> running;
    while (!m_Stop) {
        std::deque<Job> jobs;
        {
            std::lock_guard lock(m_Mutex);
            jobs.swap(m_Incoming);
        }
        for (Job& j : jobs) {
            auto t = std::make_unique<Transfer>();
            t->id = j.id;
            t->request = std::move(j.request);
            t->easy = curl_easy_init();
            Configure(*t);
            curl_multi_add_handle(multi, t->easy);
            running.push_back(std::move(t));
        }
        int still = 0;
        curl_multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // msg is no longer valid once the handle is removed, so its result is read first.
            HttpResult result = Finish(*t, msg->data.result);
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
            {
                std::lock_guard lock(m_Mutex);
                m_Finished.push_back({t->id, std::move(result)});
            }
            m_ResultReady.notify_all();
            // Frees the Transfer last, after libcurl has let go of its buffers and the id has been
            // used.
            running.erase(
                std::remove_if(running.begin(), running.end(), [t](const auto& p) { return p.get() == t; }),
                running.end());
        }
        // Wakes early on socket activity or curl_multi_wakeup; a wakeup sent before the poll
        // starts is kept and ends it at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // On stop, unfinished transfers end here without a result, so their callbacks never run.
    for (auto& t : running) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
}

}  // namespace eng
