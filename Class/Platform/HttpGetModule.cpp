// The fetch of Platform/HttpGet.h, on libcurl's multi interface: the
// transfer waits in curl_multi_poll for its sockets and libcurl's timers,
// and a cancel ends that wait at once with curl_multi_wakeup.
#include "Platform/HttpGet.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <optional>

namespace {

// What appendBody gathers during one fetch. It lives on the stack of zelvik_http_get, which moves
// the body into the reply only once the transfer has ended well.
struct Transfer {
    QByteArray body;
    qsizetype maxBodyBytes = 0;
    bool truncated = false;
};

// libcurl's write callback, called as pieces of the body arrive. With a limit of 65536, 60000
// bytes held and a piece of 16384, room is 5536: that much is kept and returned, and the short
// count makes libcurl end with CURLE_WRITE_ERROR. A body that ends exactly at the limit is not
// marked truncated.
size_t appendBody(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t length = size * count;
    const size_t room = size_t(std::max<qsizetype>(transfer->maxBodyBytes - transfer->body.size(), 0));
    if (length > room) {
        // Taking fewer bytes than given stops the transfer.
        transfer->body.append(data, qsizetype(room));
        transfer->truncated = true;
        return room;
    }
    transfer->body.append(data, qsizetype(length));
    return length;
}

void initializeCurlOnce()
{
    // Fetches may start on several threads at once; the later ones wait here until the global
    // set-up is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// How the transfer of `easy` ended, once libcurl says it is done.
CURLcode doneCode(CURLM *multi, CURL *easy)
{
    int left = 0;
    while (const CURLMsg *message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            return message->data.result;
    }
    // Nothing runs any more, yet no message names this handle: reported as a failure, not as
    // success.
    return CURLE_GOT_NOTHING;
}

// Runs the transfer of `easy` until it ends, or none when it is cancelled
// first. No wait is longer than `longestWaitMs` (the transfer's own limit).
std::optional<CURLcode> perform(CURLM *multi, CURL *easy, HttpGetCancel *cancel, int longestWaitMs)
{
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    if (cancel && !cancel->setWakeUp([multi] { curl_multi_wakeup(multi); })) {
        curl_multi_remove_handle(multi, easy);
        return std::nullopt;
    }
    std::optional<CURLcode> result;
    // A wake-up sent between this check and the poll is not lost: libcurl keeps it, and the next
    // poll returns at once. result stays empty when a cancel ends the loop, which the caller reads
    // as cancelled.
    while (!(cancel && cancel->isCancelled())) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!running) {
            result = doneCode(multi, easy);
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, longestWaitMs, nullptr) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
    }
    // No wake-up reaches the handle once it goes.
    if (cancel)
        cancel->setWakeUp(nullptr);
    curl_multi_remove_handle(multi, easy);
    return result;
}

}

void zelvik_http_get(const QUrl &url, int timeoutSeconds, HttpGetCancel *cancel, qsizetype maxBodyBytes,
                     HttpGetReply *reply)
{
    initializeCurlOnce();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!curl || !multi) {
        reply->failure = QStringLiteral("libcurl could not be set up");
        return;
    }
    Transfer transfer;
    transfer.maxBodyBytes = maxBodyBytes;
    const QByteArray address = url.toEncoded();
    char errorText[CURL_ERROR_SIZE] = {};
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    // A redirect comes back as the reply itself, with its 3xx status.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // libcurl keeps only the pointer to this list, so it has to live until perform returns.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Cache-Control: no-cache"), curl_slist_free_all);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    const std::optional<CURLcode> code = perform(multi.get(), handle, cancel, timeoutSeconds * 1000);
    if (!code) {
        reply->failure = QStringLiteral("Cancelled");
        return;
    }
    // A write error caused by the body limit still counts as a reply, with the body cut; other
    // errors leave received false. errorText starts empty because libcurl may leave it unfilled,
    // and the general text for the code then takes its place.
    if (*code != CURLE_OK && !(*code == CURLE_WRITE_ERROR && transfer.truncated)) {
        reply->failure = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(*code));
        return;
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply->status);
    reply->received = true;
    reply->body = std::move(transfer.body);
    reply->truncated = transfer.truncated;
}
