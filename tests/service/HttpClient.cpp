#include "service/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <stdexcept>

namespace servicetest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

void SetTimeouts(int fd, std::chrono::milliseconds timeout) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

std::map<std::string, std::string> Bearer(const std::string& token) {
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}

}  // namespace

Reply HttpClient::Send(const std::string& method, const std::string& target,
                       const std::string& body,
                       const std::map<std::string, std::string>& headers) const {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port_});
    SetTimeouts(socket.native_handle(), std::chrono::seconds(10));

    http::request<http::string_body> request{http::string_to_verb(method), target, 11};
    request.set(http::field::host, "127.0.0.1");
    for (const auto& [name, value] : headers) request.set(name, value);
    request.body() = body;
    if (!body.empty() || method == "POST" || method == "PUT") request.prepare_payload();
    http::write(socket, request);

    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(16 * 1024 * 1024);
    http::read(socket, buffer, parser);
    const auto& response = parser.get();
    Reply reply;
    reply.status = static_cast<int>(response.result_int());
    for (const auto& field : response) {
        std::string name(field.name_string());
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        reply.headers[name] = std::string(field.value());
    }
    reply.body = response.body();
    beast::error_code ignored;
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    return reply;
}

Reply HttpClient::Get(const std::string& target, const std::string& token) const {
    return Send("GET", target, {}, Bearer(token));
}

Reply HttpClient::Post(const std::string& target, const Json& body,
                       const std::string& token) const {
    auto headers = Bearer(token);
    headers["Content-Type"] = "application/json";
    return Send("POST", target, body.dump(), headers);
}

Reply HttpClient::Put(const std::string& target, const Json& body, const std::string& token,
                      const std::map<std::string, std::string>& headers) const {
    auto all = Bearer(token);
    all.insert(headers.begin(), headers.end());
    all["Content-Type"] = "application/json";
    return Send("PUT", target, body.dump(), all);
}

RawConnection::RawConnection(unsigned short port, std::chrono::milliseconds timeout) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("connect failed");
    SetTimeouts(fd_, timeout);
}

RawConnection::~RawConnection() { close(fd_); }

bool RawConnection::Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void RawConnection::FinishSending() { shutdown(fd_, SHUT_WR); }

std::string RawConnection::ReadToEnd(std::size_t limit) {
    std::string text;
    char chunk[4096];
    while (text.size() < limit) {
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

bool RawConnection::ClosedByPeer() {
    char chunk[4096];
    for (int reads = 0; reads < 1000; ++reads) {
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n == 0) return true;
        if (n < 0) return errno == ECONNRESET;
    }
    return false;
}

std::vector<int> Statuses(const std::string& text) {
    constexpr std::string_view kStart = "HTTP/1.1 ";
    std::vector<int> out;
    for (auto at = text.find(kStart); at != std::string::npos; at = text.find(kStart, at + 1)) {
        const auto code = text.substr(at + kStart.size(), 4);
        if (code.size() == 4 && code[3] == ' ' && code.find_first_not_of("0123456789", 0) == 3)
            out.push_back(std::stoi(code.substr(0, 3)));
    }
    return out;
}

}  // namespace servicetest
