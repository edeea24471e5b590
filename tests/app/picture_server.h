#pragma once
// A picture server on 127.0.0.1 for the picture tests: PNGs of any size,
// drawings, an endless body, a trickle, bytes of the test's own at /at/NAME,
// and redirects (to a local file, in a loop, to a picture).
#include <httplib.h>

#include <QUrl>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "solid_png.h"

namespace app::testing {

inline std::string redPng(int w, int h) { return solidPng(w, h, Qt::red); }

class PictureServer {
public:
    static constexpr std::size_t kMostServed = 256u << 20;  // an endless body ends here after all

    std::atomic<std::size_t> endlessSent{0};
    std::atomic<bool> endlessCutOff{false};  // the client hung up before the end
    std::atomic<int> trickles{0};
    std::atomic<int> asked{0};  // for /at/...
    std::atomic<int> loops{0};  // for /loop

    // What /at/NAME serves: its bytes, type and encoding.
    struct Served {
        std::string bytes, type = "image/png", encoding;
    };
    // Under a lock: the server's threads read it, and only a request through the
    // kernel, which the thread sanitizer cannot see, follows the test's write.
    void serve(const std::string& name, Served s) {
        std::lock_guard<std::mutex> g(atLock_);
        at_[name] = std::make_shared<const Served>(std::move(s));
    }

    explicit PictureServer(const QString& localPicture = {}) {
        srv_.Get(R"(/pic/(\d+)x(\d+)\.png)", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(redPng(std::stoi(q.matches[1]), std::stoi(q.matches[2])), "image/png");
        });
        srv_.Get(R"(/svg/(\d+)x(\d+)\.svg)", [](const httplib::Request& q, httplib::Response& r) {
            const std::string w = q.matches[1], h = q.matches[2];
            r.set_content("<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h +
                              "'><rect width='" + w + "' height='" + h + "' fill='red'/></svg>",
                          "image/svg+xml");
        });
        srv_.Get(R"(/padded/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            std::string png = redPng(40, 20);  // what follows its end is not read
            png.resize(std::stoul(q.matches[1]), '\0');
            r.set_content(png, "image/png");
        });
        srv_.Get("/endless", [this](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider(
                "image/png",
                [this](std::size_t, httplib::DataSink& sink) {
                    static const std::string block(1 << 16, '\0');
                    if (endlessSent >= kMostServed) {
                        sink.done();
                        return true;
                    }
                    if (!sink.write(block.data(), block.size())) return false;
                    endlessSent += block.size();
                    return true;
                },
                [this](bool success) { endlessCutOff = !success; });
        });
        srv_.Get("/trickle", [this](const httplib::Request&, httplib::Response& r) {
            ++trickles;
            r.set_chunked_content_provider("image/png", [](std::size_t offset, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return offset < 1200 && sink.write("\0", 1);  // a minute at most
            });
        });
        srv_.Get(R"(/at/([^/]+)(/\d+)?)", [this](const httplib::Request& q, httplib::Response& r) {
            ++asked;
            std::shared_ptr<const Served> s;
            {
                std::lock_guard<std::mutex> g(atLock_);
                s = at_.at(q.matches[1]);
            }
            if (!s->encoding.empty()) r.set_header("Content-Encoding", s->encoding);
            r.set_content_provider(s->bytes.size(), s->type,
                                   [s](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                       return sink.write(s->bytes.data() + offset, length);
                                   });
        });
        srv_.Get("/to-file", [localPicture](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(QUrl::fromLocalFile(localPicture).toString().toStdString());
        });
        srv_.Get("/loop", [this](const httplib::Request&, httplib::Response& r) {
            ++loops;
            r.set_redirect("/loop");
        });
        srv_.Get("/to-pic", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/pic/40x20.png"); });
        // Room for the fetches a test leaves hanging.
        srv_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        port_ = srv_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { srv_.listen_after_bind(); });
        while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureServer() {
        srv_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server srv_;
    std::thread thread_;
    int port_ = 0;
    std::mutex atLock_;
    std::map<std::string, std::shared_ptr<const Served>> at_;
};

}  // namespace app::testing
