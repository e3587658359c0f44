// Text extraction plus a 14-code verdict, in process, on outage pages of three sizes.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/html/DocumentBuilder.h"
#include "platform/html/InnerTextBuilder.h"
#include "platform/html/WellNestedReader.h"
#include "bench/OutagePage.h"
#include "monitor/PageVerdict.h"

namespace {

// Holds one loaded document, so the verdict runs on it as on the window's engine.
class LoadedEngine final : public bh::PageEngine {
 public:
  explicit LoadedEngine(std::unique_ptr<bh::HtmlDocument> document)
      : document_(std::move(document)) {}
  void Stop() override {}
  void Navigate(const bh::Text&, int) override {}
  bool Busy() const override { return false; }
  bh::HtmlDocument* Document() override { return document_.get(); }

 private:
  std::unique_ptr<bh::HtmlDocument> document_;
};

std::vector<std::optional<bh::Text>> Codes() {
  std::vector<std::optional<bh::Text>> codes;
  for (const auto& code : bh::bench::AbsentCodes()) codes.emplace_back(bh::FromUtf8(code));
  return codes;
}

// Builds the document from page and judges it, every iteration.
template <std::string (*Page)(size_t)>
void PageText(benchmark::State& state) {
  const std::string page = Page(static_cast<size_t>(state.range(0)));
  const auto codes = Codes();
  for (auto _ : state) {
    LoadedEngine engine(bh::html::DocumentBuilder::Build("text/html", page));
    const auto verdict = bh::JudgePage(engine, codes);
    if (verdict.outcome != bh::VerdictOutcome::NoAlert) state.SkipWithError("unexpected verdict");
    benchmark::DoNotOptimize(verdict);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}

void TextAndVerdict(benchmark::State& state) { PageText<bh::bench::OutagePage>(state); }
void SectionedTextAndVerdict(benchmark::State& state) {
  PageText<bh::bench::SectionedOutagePage>(state);
}

// Pages that make a parser walk its open elements for every tag, beside a plain page of the
// same size: their figures should stay within a few times the plain one's.
template <std::string (*Page)(size_t)>
void HardPageText(benchmark::State& state) {
  PageText<Page>(state);
}

// The plain-markup reader and the text builder alone: no decoding, no search.
void ReadOnly(benchmark::State& state) {
  const std::string page = bh::bench::OutagePage(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    bh::html::InnerTextBuilder builder;
    builder.reserve(page.size());
    if (!bh::html::ReadWellNested(page, builder)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(builder.finish());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}

void VerdictOnly(benchmark::State& state) {
  const std::string page = bh::bench::OutagePage(static_cast<size_t>(state.range(0)));
  const auto codes = Codes();
  LoadedEngine engine(bh::html::DocumentBuilder::Build("text/html", page));
  for (auto _ : state) benchmark::DoNotOptimize(bh::JudgePage(engine, codes));
}

}  // namespace

BENCHMARK(TextAndVerdict)
    ->Arg(50'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SectionedTextAndVerdict)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(HardPageText<bh::bench::NestedCellsPage>)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(HardPageText<bh::bench::StrayEndTagsPage>)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HardPageText<bh::bench::ManyAttributesPage>)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadOnly)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(VerdictOnly)->Arg(50'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
