#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PageEngine.h"
#include "platform/engines/render/EngineMode.h"
#include "platform/engines/render/Renderer.h"

namespace bh {

// Loads each page as its HTML stands and, where that can hide a list that script writes,
// renders it with its scripts:
// - a code found in the HTML's text stands, unless styles may hide that text: then the
//   rendered page's verdict replaces it, when the page could be rendered;
// - a code that alerts no more stands only on a page that runs nothing: script may add one;
// - HTML without a code and without a script to run or a frame stands;
// - otherwise the rendered page's text replaces it;
// - a render that cannot be done gives the unreachable-server document, never an all-clear.
// Busy lasts until the render has ended; Stop ends it at once. Both engines are the
// caller's and outlive this one.
class AutoPageEngine final : public PageEngine {
 public:
  using Codes = std::vector<std::optional<Text>>;

  AutoPageEngine(EngineMode mode, PageEngine& staticEngine, Renderer& renderer);
  ~AutoPageEngine() override;

  void Stop() override;
  void Navigate(const Text& url, int flags) override;
  bool Busy() const override { return busy_; }
  HtmlDocument* Document() override;
  Text LocationURL() const override;
  Text MissingProgram() const override { return missingProgram_; }
  // The page as its HTML reads, scripts not run.
  HtmlDocument* StaticDocument() { return static_.Document(); }

  // The codes of the marked boxes, in box order.
  std::function<Codes()> MarkedCodes;
  // Those of them whose showing alerts: a static page that shows one stands, and the render
  // stops as soon as one shows. Unset: every marked code.
  std::function<Codes()> AlertingCodes;
  // Whether the engine's page already gives a code, judged as the verdict judges.
  PageCodeTest ShowsCode;

  // Why the last load's render could not be done; empty when it was, or none was needed.
  const std::string& renderProblem() const { return renderProblem_; }
  // Whether the last load was rendered, and how that render ended.
  const std::optional<RenderResult>& lastRender() const { return lastRender_; }

 private:
  void staticEnded();
  void render();
  void rendered(RenderResult result);
  // Null keeps the static engine's document; url is the rendered page's address.
  void end(std::unique_ptr<HtmlDocument> document, Text url = {});
  Codes alertingCodes() const;

  EngineMode mode_;
  PageEngine& static_;
  Renderer& renderer_;
  Text url_;
  bool busy_ = false;
  bool awaitingStatic_ = false;
  bool judging_ = false;                    // while the static page is judged, Document() gives it
  bool confirming_ = false;                 // the render confirms a code the static pass found
  std::unique_ptr<HtmlDocument> rendered_;  // null: the static engine's document stands
  Text renderedUrl_;
  std::string renderProblem_;
  Text missingProgram_;
  std::optional<RenderResult> lastRender_;
};

}  // namespace bh
