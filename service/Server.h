#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <memory>

#include "service/Api.h"

namespace service {

struct ServerLimits {
    std::size_t bodyBytes = 512 * 1024;
    std::uint32_t headerBytes = 16 * 1024;
    // The whole of one request, from the first byte awaited to the last; also the longest a
    // kept-alive connection may sit idle.
    std::chrono::milliseconds readTimeout{10'000};
    std::chrono::milliseconds writeTimeout{10'000};
    std::size_t maxConnections = 1024;
};

// Accepts connections and serves each with asynchronous reads and writes on the io_context's
// threads: no thread of its own per connection. Requests on one connection are answered in
// order (pipelining), each through the Api.
class Server {
public:
    Server(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& where, Api& api,
           ServerLimits limits);

    boost::asio::ip::tcp::endpoint LocalEndpoint() const { return acceptor_.local_endpoint(); }
    void Start();

private:
    void Accept();

    boost::asio::io_context& io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_;
    Api& api_;
    ServerLimits limits_;
    std::shared_ptr<std::atomic<std::size_t>> active_;
};

}  // namespace service
