#include "service/Server.h"

#include <array>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <iostream>
#include <optional>

namespace service {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

namespace {

// After refusing a request the service has not read whole, it stops sending and reads what
// the client still sends, for at most this long, before closing: closing with unread bytes
// would reset the connection and could lose the refusal on its way.
constexpr std::chrono::milliseconds kLingerTime{2000};

// The refusal for a request the parser could not take, and whether the error means there is
// no request at all (the client left or went quiet).
std::optional<Response> RefusalFor(beast::error_code error) {
    if (error == http::error::body_limit)
        return ErrorResponse(http::status::payload_too_large, "body-too-large",
                             "The body is larger than 512 KB.");
    if (error == http::error::header_limit)
        return ErrorResponse(http::status::request_header_fields_too_large, "headers-too-large",
                             "The request's headers are larger than 16 KB.");
    if (error.category() == beast::error_code(http::error::end_of_stream).category() &&
        error != http::error::end_of_stream && error != http::error::partial_message)
        return ErrorResponse(http::status::bad_request, "bad-request",
                             "The request is not valid HTTP/1.1.");
    return std::nullopt;
}

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, Api& api, ServerLimits limits,
               std::shared_ptr<std::atomic<std::size_t>> active)
        : stream_(std::move(socket)), api_(api), limits_(limits), active_(std::move(active)) {}

    ~Connection() {
        if (counted_) --*active_;
    }

    void Start(bool counted) {
        counted_ = counted;
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
            if (self->counted_)
                self->Read();
            else
                self->Refuse(ErrorResponse(http::status::service_unavailable, "busy",
                                           "The service has too many connections; try again."));
        });
    }

private:
    void Read() {
        parser_.emplace();
        parser_->body_limit(limits_.bodyBytes);
        parser_->header_limit(limits_.headerBytes);
        stream_.expires_after(limits_.readTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->OnRead(error);
                         });
    }

    void OnRead(beast::error_code error) {
        if (error) {
            if (auto refusal = RefusalFor(error)) return Refuse(std::move(*refusal));
            return Close();
        }
        response_ = api_.Handle(parser_->get());
        Write(response_.keep_alive());
    }

    void Refuse(Response response) {
        response_ = std::move(response);
        response_.keep_alive(false);
        Write(false);
    }

    void Write(bool keepAlive) {
        stream_.expires_after(limits_.writeTimeout);
        http::async_write(
            stream_, response_,
            [self = shared_from_this(), keepAlive](beast::error_code error, std::size_t) {
                if (error) return self->Close();
                if (keepAlive) return self->Read();
                self->Linger();
            });
    }

    void Linger() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(kLingerTime);
        Drain();
    }

    void Drain() {
        stream_.async_read_some(asio::buffer(discard_),
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    if (error) return self->Close();
                                    self->Drain();
                                });
    }

    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Response response_;
    std::array<char, 16 * 1024> discard_{};
    Api& api_;
    ServerLimits limits_;
    std::shared_ptr<std::atomic<std::size_t>> active_;
    bool counted_ = false;
};

}  // namespace

Server::Server(asio::io_context& io, const tcp::endpoint& where, Api& api, ServerLimits limits)
    : io_(io),
      acceptor_(io),
      retry_(io),
      api_(api),
      limits_(limits),
      active_(std::make_shared<std::atomic<std::size_t>>(0)) {
    acceptor_.open(where.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(where);
    acceptor_.listen(asio::socket_base::max_listen_connections);
}

void Server::Start() { Accept(); }

void Server::Accept() {
    // Each connection gets its own strand, so its handlers never run at once on two threads.
    acceptor_.async_accept(
        asio::make_strand(io_), [this](beast::error_code error, tcp::socket socket) {
            if (error == asio::error::operation_aborted) return;
            if (error) {
                // Out of file descriptors and the like: wait a moment instead of spinning.
                std::cerr << "tarvolin-service: accept: " << error.message() << std::endl;
                retry_.expires_after(std::chrono::milliseconds(50));
                retry_.async_wait([this](beast::error_code waited) {
                    if (!waited) Accept();
                });
                return;
            }
            const bool room = active_->fetch_add(1) < limits_.maxConnections;
            if (!room) --*active_;
            std::make_shared<Connection>(std::move(socket), api_, limits_, active_)->Start(room);
            Accept();
        });
}

}  // namespace service
