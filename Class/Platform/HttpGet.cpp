#include "Platform/HttpGet.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

struct Transfer {
    QByteArray body;
    qsizetype maxBodyBytes = 0;
    const std::atomic<bool> *cancel = nullptr;
    bool truncated = false;
};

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

int checkCancel(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *transfer = static_cast<const Transfer *>(user);
    return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

void initializeCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}

HttpGetReply httpGet(const QUrl &url, int timeoutSeconds, const std::atomic<bool> *cancel, qsizetype maxBodyBytes)
{
    HttpGetReply reply;
    initializeCurlOnce();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        reply.failure = QStringLiteral("curl_easy_init failed");
        return reply;
    }
    Transfer transfer;
    transfer.maxBodyBytes = maxBodyBytes;
    transfer.cancel = cancel;
    const QByteArray address = url.toEncoded();
    char errorText[CURL_ERROR_SIZE] = {};
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkCancel);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Cache-Control: no-cache"), curl_slist_free_all);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && transfer.truncated)) {
        reply.failure = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        return reply;
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.received = true;
    reply.body = std::move(transfer.body);
    reply.truncated = transfer.truncated;
    return reply;
}
