// The community pages: reading a full page of builds from the content server,
// laying Panel Dojo out with two full strips, and one store pass (compute, the
// home screen and the open page) while Panel Dojo is open.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "calc/state/state.h"
#include "layout_env.h"
#include "share/buildtext.h"
#include "share/content_server.h"
#include "view/home/home.h"
#include "view/home/slots.h"
#include "view/pages/paneldojo.h"
#include "view/testing/harness.h"

namespace {

// A list reply of 24 builds as the server sends it: each with a full build text.
std::string fullPage() {
    const calc::MyHomePageState s;
    const std::string text = share::buildText(s);
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < share::content::kPageSize; ++i)
        data.push_back({{"id", 1000 - i},
                        {"attributes",
                         {{"character", "ganyu"},
                          {"buildinfo", text},
                          {"verified", i % 2 == 0},
                          {"official", i == 0},
                          {"CNtitle", "甘雨 融化"},
                          {"CNinfo", "阿莫斯之弓，四件冰风迷途的勇士。"},
                          {"createdAt", "2024-01-01T00:00:00.000Z"},
                          {"updatedAt", "2024-01-01T00:00:00.000Z"}}}});
    return nlohmann::json{
        {"data", data}, {"meta", {{"pagination", {{"page", 1}, {"pageSize", 24}, {"pageCount", 3}, {"total", 60}}}}}}
        .dump();
}

void BM_ReadBuildList(benchmark::State& st) {
    const std::string body = fullPage();
    for (auto _ : st) {
        auto r = share::content::readBuildList(200, body);
        benchmark::DoNotOptimize(r);
    }
    st.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_ReadBuildList)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PanelDojoLayout(benchmark::State& st) {
    const bench::LayoutEnv layout("en");
    auto page = std::make_shared<view::pages::PanelDojoPageState>();
    auto reply = share::content::readBuildList(200, fullPage());
    page->all.items = reply.items;
    page->verified.items = reply.items;
    page->all.status = page->verified.status = view::pages::Feed<share::content::DBuild>::Status::Shown;
    std::size_t nodes = 0;
    for (auto _ : st) {
        view::Node n = view::pages::panelDojoPage(page, layout.env);
        nodes = view::countNodes(n);
        benchmark::DoNotOptimize(n);
    }
    st.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_PanelDojoLayout)->Repetitions(5)->ReportAggregatesOnly(true);

// One pass of the store: with Panel Dojo open (two full strips) or the home screen alone.
void BM_StorePass(benchmark::State& st) {
    view::BuildSettings settings;
    settings.contentServer = "http://127.0.0.1:1337";
    view::testing::Harness h(view::buildHome, 1920, 1080, std::nullopt, settings);
    if (st.range(0) == 1) {
        h.runOnHome(view::home::openpaneldojo);
        const std::string body = fullPage();
        h.services.respond({200, body, ""});
        h.services.respond({200, body, ""});
    }
    for (auto _ : st) h.store.pass();
    st.SetLabel(st.range(0) == 1 ? "home + Panel Dojo" : "home alone");
}
BENCHMARK(BM_StorePass)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
