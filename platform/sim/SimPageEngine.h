#pragma once
#include <memory>
#include <optional>

#include "platform/PageEngine.h"
#include "platform/sim/SimEvents.h"

namespace bh::sim {

// A page engine whose loads end when the script says so.
class SimPageEngine final : public PageEngine {
 public:
  enum class PageKind { None, Html, NonHtml };

  explicit SimPageEngine(SimEvents& events) : events_(events) {}

  void Stop() override;
  void Navigate(const Text& url, int flags) override;
  bool Busy() const override { return busy_; }
  HtmlDocument* Document() override { return document_.get(); }
  // The sim resolves nothing: the address as navigated, unless a test set another.
  Text LocationURL() const override { return location_; }
  Text MissingProgram() const override { return missingProgram_; }
  void setMissingProgram(Text program) { missingProgram_ = std::move(program); }

  // What every later load delivers.
  void setNextPage(PageKind kind, Text text = {});
  // Ends the pending load, if any, and raises DownloadComplete either way.
  void complete();
  void failNextNavigate() { failNextNavigate_ = true; }
  void setStopRaisesComplete(bool on) { stopRaisesComplete_ = on; }
  // What the next delivered load reports as its address, as a real engine resolves it.
  void setNextLocation(Text address) { nextLocation_ = std::move(address); }

 private:
  SimEvents& events_;
  PageKind nextKind_ = PageKind::None;
  Text nextText_;
  std::unique_ptr<HtmlDocument> document_;
  Text pendingUrl_;
  std::optional<Text> nextLocation_;
  Text location_;
  Text missingProgram_;
  bool busy_ = false;
  bool pending_ = false;
  bool failNextNavigate_ = false;
  bool stopRaisesComplete_ = false;
};

}  // namespace bh::sim
