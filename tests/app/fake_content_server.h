#pragma once
// A content server on 127.0.0.1 and a free port that answers as the real one
// does (Strapi v4: list, filter, page, create with a token, version, errors as
// JSON), with knobs for the failures the client must live through.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <mutex>
#include <utility>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace app::testing {

class FakeContentServer {
public:
    struct Seen {
        std::string method, target, authorization, body;
    };

    // A setting the test's thread writes and the server's threads read. Only a
    // request through the kernel lies between them, which the thread sanitizer
    // cannot see, so each goes under a lock of its own.
    template <class T>
    class Knob {
    public:
        Knob(T v = T()) : v_(std::move(v)) {}
        Knob& operator=(T v) {
            std::lock_guard<std::mutex> g(m_);
            v_ = std::move(v);
            return *this;
        }
        Knob& operator=(std::initializer_list<typename T::value_type> items) { return *this = T(items); }
        T get() const {
            std::lock_guard<std::mutex> g(m_);
            return v_;
        }
        template <class F>
        void change(F&& f) {
            std::lock_guard<std::mutex> g(m_);
            f(v_);
        }
        void push_back(typename T::value_type item) {
            change([&](T& v) { v.push_back(std::move(item)); });
        }
        std::size_t size() const {
            std::lock_guard<std::mutex> g(m_);
            return v_.size();
        }

    private:
        mutable std::mutex m_;
        T v_;
    };

    // What it answers.
    const std::string token = std::string(256, 'c');
    Knob<std::string> version{"1.5"};
    Knob<std::string> versionContentType{"application/json; charset=utf-8"};
    Knob<std::string> versionBody;              // when set, sent as it stands
    std::atomic<int> delayMs{0};                // before every answer
    std::atomic<bool> unreadableUpload{false};  // 200 with an HTML page
    Knob<std::vector<nlohmann::json>> builds;   // items, newest first
    Knob<std::vector<nlohmann::json>> videos;
    Knob<std::string> png;  // served at /cover.png
    // Hostile answers: every request redirected with this status to `redirectTo`
    // followed by its path; list replies sent as they stand, cut off halfway
    // through their length, or never ending.
    std::atomic<int> redirectStatus{0};
    Knob<std::string> redirectTo;
    Knob<std::string> listBody;
    std::atomic<bool> truncatedLists{false};
    std::atomic<bool> endlessLists{false};
    // listBody is already encoded so (a compression bomb), and says it.
    Knob<std::string> listEncoding;
    // The first this many list requests get no answer while the server runs.
    std::atomic<int> silentLists{0};

    FakeContentServer() {
        // Room for requests the client has given up on while their answers wait.
        srv_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        srv_.set_pre_routing_handler([this](const httplib::Request& q, httplib::Response& r) {
            if (!redirectStatus) return httplib::Server::HandlerResponse::Unhandled;
            record(q);
            r.set_redirect(redirectTo.get() + q.path, redirectStatus);
            return httplib::Server::HandlerResponse::Handled;
        });
        srv_.Get("/api/version", [this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            std::string body = versionBody.get();
            if (body.empty())
                body = nlohmann::json{{"data", {{"id", 1}, {"attributes", {{"version", version.get()}}}}},
                                      {"meta", nlohmann::json::object()}}
                           .dump();
            r.set_content(body, versionContentType.get().c_str());
        });
        srv_.Get("/api/dbuilds", [this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            std::vector<nlohmann::json> matching;
            const std::string character = q.get_param_value("filters[character][$eq]");
            const bool verifiedOnly = q.get_param_value("filters[verified][$eq]") == "true";
            for (const nlohmann::json& b : builds.get()) {
                const nlohmann::json& a = b["attributes"];
                if (!character.empty() && a.value("character", "") != character) continue;
                if (verifiedOnly && !a.value("verified", false)) continue;
                matching.push_back(b);
            }
            page(q, r, matching);
        });
        srv_.Get("/api/d-videos", [this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            page(q, r, videos.get());
        });
        srv_.Post(R"(/api/dbuilds/?)", [this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            const std::string auth = q.get_header_value("Authorization");
            if (auth.rfind("Bearer ", 0) != 0 || auth.size() <= 7) return error(r, 403, "ForbiddenError");
            if (auth.substr(7) != token) return error(r, 401, "UnauthorizedError");
            if (unreadableUpload) return r.set_content("<html>ok</html>", "text/html");
            nlohmann::json body = nlohmann::json::parse(q.body, nullptr, false);
            if (!body.is_object() || !body.contains("data")) return error(r, 400, "ValidationError");
            nlohmann::json item{{"id", nextId_++},
                                {"attributes",
                                 {{"character", body["data"]["character"]},
                                  {"buildinfo", body["data"]["buildinfo"]},
                                  {"verified", false},
                                  {"official", false},
                                  {"CNtitle", nullptr},
                                  {"CNinfo", nullptr}}}};
            builds.change([&](std::vector<nlohmann::json>& v) { v.insert(v.begin(), item); });
            r.set_content(nlohmann::json{{"data", item}, {"meta", nlohmann::json::object()}}.dump(),
                          "application/json; charset=utf-8");
        });
        srv_.Get("/cover.png", [this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            r.set_content(png.get(), "image/png");
        });
        port_ = srv_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { srv_.listen_after_bind(); });
        while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeContentServer() {
        stopping_ = true;
        srv_.stop();
        thread_.join();
    }

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> g(m_);
        return seen_;
    }

private:
    void record(const httplib::Request& q) {
        if (const int ms = delayMs; ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        std::lock_guard<std::mutex> g(m_);
        seen_.push_back(
            {q.method, httplib::detail::decode_url(q.target, false), q.get_header_value("Authorization"), q.body});
    }
    static void error(httplib::Response& r, int status, const char* name) {
        r.status = status;
        r.set_content(nlohmann::json{{"data", nullptr}, {"error", {{"status", status}, {"name", name}}}}.dump(),
                      "application/json; charset=utf-8");
    }
    void page(const httplib::Request& q, httplib::Response& r, const std::vector<nlohmann::json>& items) {
        if (listsSeen_++ < silentLists) {
            while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return;
        }
        const std::string body = listBody.get(), encoding = listEncoding.get();
        if (!encoding.empty()) {
            // Of a kind the server does not compress itself.
            r.set_header("Content-Encoding", encoding);
            return r.set_content(body, "application/octet-stream");
        }
        if (endlessLists) {
            // Of a kind the server does not compress (compressed, it would come out
            // in rare bursts), at most 64 MB a second.
            r.set_chunked_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                const std::string block(1 << 16, '[');
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return !stopping_ && sink.write(block.data(), block.size());
            });
            return;
        }
        if (!body.empty() && truncatedLists) {
            r.set_content_provider(body.size(), "application/json",
                                   [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                       // Half the body, then the connection closes.
                                       return offset == 0 && sink.write(body.data(), body.size() / 2);
                                   });
            return;
        }
        if (!body.empty()) return r.set_content(body, "application/json; charset=utf-8");
        fullPage(q, r, items);
    }
    static void fullPage(const httplib::Request& q, httplib::Response& r, const std::vector<nlohmann::json>& items) {
        const int size = std::max(1, std::atoi(q.get_param_value("pagination[pageSize]").c_str()));
        const int pageNo = std::max(1, std::atoi(q.get_param_value("pagination[page]").c_str()));
        const int total = static_cast<int>(items.size());
        nlohmann::json data = nlohmann::json::array();
        for (int i = (pageNo - 1) * size; i < total && i < pageNo * size; ++i)
            data.push_back(items[static_cast<std::size_t>(i)]);
        nlohmann::json meta{
            {"pagination",
             {{"page", pageNo}, {"pageSize", size}, {"pageCount", (total + size - 1) / size}, {"total", total}}}};
        r.set_content(nlohmann::json{{"data", data}, {"meta", meta}}.dump(), "application/json; charset=utf-8");
    }

    httplib::Server srv_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> nextId_{100};
    std::atomic<int> listsSeen_{0};
    std::atomic<bool> stopping_{false};
    std::mutex m_;
    std::vector<Seen> seen_;
};

}  // namespace app::testing
