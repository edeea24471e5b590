// Hand-laid tables and rows: kept as written.
// clang-format off
#pragma once
// A content server on 127.0.0.1 and a free port that answers as the real one
// does (Strapi v4: list, filter, page, create with a token, version, errors as
// JSON), with knobs for the failures the client must live through.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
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

    // What it answers; set before the requests (or under lock()).
    std::string token = std::string(256, 'c');
    std::string version = "1.5";
    std::string versionContentType = "application/json; charset=utf-8";
    std::string versionBody;            // when set, sent as it stands
    int delayMs = 0;                    // before every answer
    bool unreadableUpload = false;      // 200 with an HTML page
    std::vector<nlohmann::json> builds; // items, newest first
    std::vector<nlohmann::json> videos;
    std::string png;                    // served at /cover.png
    // Hostile answers: every request redirected with this status to `redirectTo`
    // followed by its path; list replies sent as they stand, cut off halfway
    // through their length, or never ending.
    int redirectStatus = 0;
    std::string redirectTo;
    std::string listBody;
    bool truncatedLists = false;
    bool endlessLists = false;
    // listBody is already encoded so (a compression bomb), and says it.
    std::string listEncoding;
    // The first this many list requests get no answer while the server runs.
    int silentLists = 0;

    FakeContentServer() {
        // Room for requests the client has given up on while their answers wait.
        srv_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        srv_.set_pre_routing_handler([this](const httplib::Request& q, httplib::Response& r) {
            if (!redirectStatus) return httplib::Server::HandlerResponse::Unhandled;
            record(q);
            r.set_redirect(redirectTo + q.path, redirectStatus);
            return httplib::Server::HandlerResponse::Handled;
        });
        srv_.Get("/api/version", [this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            std::string body = versionBody.empty()
                                   ? nlohmann::json{{"data", {{"id", 1}, {"attributes", {{"version", version}}}}},
                                                    {"meta", nlohmann::json::object()}}
                                         .dump()
                                   : versionBody;
            r.set_content(body, versionContentType.c_str());
        });
        srv_.Get("/api/dbuilds", [this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            std::vector<nlohmann::json> matching;
            const std::string character = q.get_param_value("filters[character][$eq]");
            const bool verifiedOnly = q.get_param_value("filters[verified][$eq]") == "true";
            for (const nlohmann::json& b : snapshot(builds)) {
                const nlohmann::json& a = b["attributes"];
                if (!character.empty() && a.value("character", "") != character) continue;
                if (verifiedOnly && !a.value("verified", false)) continue;
                matching.push_back(b);
            }
            page(q, r, matching);
        });
        srv_.Get("/api/d-videos", [this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            page(q, r, snapshot(videos));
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
                                 {{"character", body["data"]["character"]}, {"buildinfo", body["data"]["buildinfo"]},
                                  {"verified", false}, {"official", false}, {"CNtitle", nullptr}, {"CNinfo", nullptr}}}};
            {
                std::lock_guard<std::mutex> g(m_);
                builds.insert(builds.begin(), item);
            }
            r.set_content(nlohmann::json{{"data", item}, {"meta", nlohmann::json::object()}}.dump(),
                          "application/json; charset=utf-8");
        });
        srv_.Get("/cover.png", [this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            r.set_content(png, "image/png");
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
    std::vector<nlohmann::json> snapshot(const std::vector<nlohmann::json>& v) {
        std::lock_guard<std::mutex> g(m_);
        return v;
    }
    void record(const httplib::Request& q) {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        std::lock_guard<std::mutex> g(m_);
        seen_.push_back({q.method, httplib::detail::decode_url(q.target, false), q.get_header_value("Authorization"),
                         q.body});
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
        if (!listEncoding.empty()) {
            // Of a kind the server does not compress itself.
            r.set_header("Content-Encoding", listEncoding);
            return r.set_content(listBody, "application/octet-stream");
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
        if (!listBody.empty() && truncatedLists) {
            r.set_content_provider(listBody.size(), "application/json",
                                   [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                       // Half the body, then the connection closes.
                                       return offset == 0 && sink.write(listBody.data(), listBody.size() / 2);
                                   });
            return;
        }
        if (!listBody.empty()) return r.set_content(listBody, "application/json; charset=utf-8");
        fullPage(q, r, items);
    }
    static void fullPage(const httplib::Request& q, httplib::Response& r, const std::vector<nlohmann::json>& items) {
        const int size = std::max(1, std::atoi(q.get_param_value("pagination[pageSize]").c_str()));
        const int pageNo = std::max(1, std::atoi(q.get_param_value("pagination[page]").c_str()));
        const int total = static_cast<int>(items.size());
        nlohmann::json data = nlohmann::json::array();
        for (int i = (pageNo - 1) * size; i < total && i < pageNo * size; ++i) data.push_back(items[static_cast<std::size_t>(i)]);
        nlohmann::json meta{{"pagination",
                             {{"page", pageNo}, {"pageSize", size}, {"pageCount", (total + size - 1) / size},
                              {"total", total}}}};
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
