// tarvolin-service: the games service over SQLite, on 127.0.0.1 unless told otherwise.
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <exception>
#include <iostream>
#include <thread>
#include <vector>

#include "service/Api.h"
#include "service/Options.h"
#include "service/Server.h"
#include "service/SqliteStorage.h"

int main(int argc, char** argv) {
    using namespace service;
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& bad) {
        std::cerr << "tarvolin-service: " << bad.what() << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    // A client that leaves mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        SqliteStorage storage(options.data);
        Api api(storage, options.api, SystemSeconds);
        const unsigned threads = options.threads > 0
                                     ? options.threads
                                     : std::max(1u, std::thread::hardware_concurrency());
        boost::asio::io_context io(static_cast<int>(threads));
        const boost::asio::ip::tcp::endpoint where(boost::asio::ip::make_address(options.host),
                                                   options.port);
        Server server(io, where, api, options.limits);
        server.Start();
        boost::asio::signal_set stop(io, SIGINT, SIGTERM);
        stop.async_wait([&](const boost::system::error_code&, int) { io.stop(); });

        const auto bound = server.LocalEndpoint();
        std::cout << "listening on " << bound.address().to_string() << ':' << bound.port()
                  << std::endl;

        std::vector<std::thread> pool;
        for (unsigned i = 1; i < threads; ++i) pool.emplace_back([&io] { io.run(); });
        io.run();
        for (auto& thread : pool) thread.join();
    } catch (const std::exception& failure) {
        std::cerr << "tarvolin-service: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
