#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

// One accepted connection of the test server, served on its thread with blocking calls that give up
// after a few seconds, so a client fault fails the test instead of hanging it.
class HTTPTestConnection {
	int fd = -1;

public:
	explicit HTTPTestConnection(int p_fd) :
			fd(p_fd) {
		timeval limit = { 5, 0 };
		setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
	}
	~HTTPTestConnection() { close_connection(); }

	// One request: the header block, then as many body bytes as its Content-Length announces.
	std::string read_request() {
		std::string request;
		char c = 0;
		while (request.find("\r\n\r\n") == std::string::npos) {
			if (recv(fd, &c, 1, 0) != 1) {
				return request;
			}
			request += c;
		}
		const size_t length_at = request.find("Content-Length: ");
		size_t body = length_at == std::string::npos ? 0 : size_t(std::atoi(request.c_str() + length_at + 16));
		while (body > 0 && recv(fd, &c, 1, 0) == 1) {
			request += c;
			body--;
		}
		return request;
	}
	void send_text(const std::string &p_text) {
		size_t sent = 0;
		while (sent < p_text.size()) {
			const ssize_t n = send(fd, p_text.data() + sent, p_text.size() - sent, MSG_NOSIGNAL);
			if (n <= 0) {
				return;
			}
			sent += size_t(n);
		}
	}
	void close_connection() {
		if (fd >= 0) {
			::close(fd);
			fd = -1;
		}
	}
};

// A server on a free loopback port that accepts one connection and runs the test's script on it on
// its own thread. Whatever the script stores is read by the test after `join`.
class HTTPTestServer {
	int listen_fd = -1;
	int port = 0;
	std::thread thread;

public:
	explicit HTTPTestServer(std::function<void(HTTPTestConnection &)> p_script) {
		listen_fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(listen_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
		socklen_t size = sizeof(address);
		getsockname(listen_fd, reinterpret_cast<sockaddr *>(&address), &size);
		port = ntohs(address.sin_port);
		listen(listen_fd, 4);
		thread = std::thread([this, p_script]() {
			pollfd waiting = { listen_fd, POLLIN, 0 };
			if (::poll(&waiting, 1, 5000) != 1) {
				return;
			}
			const int fd = accept(listen_fd, nullptr, nullptr);
			if (fd < 0) {
				return;
			}
			HTTPTestConnection connection(fd);
			p_script(connection);
		});
	}
	~HTTPTestServer() {
		join();
		::close(listen_fd);
	}
	HTTPTestServer(const HTTPTestServer &) = delete;
	HTTPTestServer &operator=(const HTTPTestServer &) = delete;

	int get_port() const { return port; }
	void join() {
		if (thread.joinable()) {
			thread.join();
		}
	}

	// A loopback port on which nothing listens.
	static int closed_port() {
		const int fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
		socklen_t size = sizeof(address);
		getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
		::close(fd);
		return ntohs(address.sin_port);
	}
};
