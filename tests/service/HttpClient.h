#pragma once

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace servicetest {

using Json = nlohmann::json;

struct Reply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    // The body as JSON; discarded (is_discarded) when it is not JSON.
    Json json() const { return Json::parse(body, nullptr, false); }
};

// One HTTP/1.1 request on a fresh connection to 127.0.0.1:port, through Beast. Every socket
// operation is bounded by a timeout, so a service that stops answering fails the test.
class HttpClient {
public:
    explicit HttpClient(unsigned short port) : port_(port) {}

    Reply Send(const std::string& method, const std::string& target, const std::string& body = {},
               const std::map<std::string, std::string>& headers = {}) const;
    Reply Get(const std::string& target, const std::string& token = {}) const;
    Reply Post(const std::string& target, const Json& body, const std::string& token = {}) const;
    Reply Put(const std::string& target, const Json& body, const std::string& token = {},
              const std::map<std::string, std::string>& headers = {}) const;

private:
    unsigned short port_;
};

// A plain socket to 127.0.0.1:port for bytes no HTTP library would send.
class RawConnection {
public:
    explicit RawConnection(unsigned short port,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Sends as much of `bytes` as the peer takes; false once it stopped taking them.
    bool Send(const std::string& bytes);
    // Tells the peer nothing more will come (a half close); reading goes on.
    void FinishSending();
    // Everything received until the peer closes, the timeout passes, or `limit` bytes came.
    std::string ReadToEnd(std::size_t limit = 1 << 20);
    // Whether the peer closed the connection within the timeout (no bytes needed).
    bool ClosedByPeer();

private:
    int fd_ = -1;
};

// The status codes of the responses in `text`, in order (for pipelined answers).
std::vector<int> Statuses(const std::string& text);

}  // namespace servicetest
