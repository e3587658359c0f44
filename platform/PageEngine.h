#pragma once
// The hidden page engine that loads the outage page and searches its displayed text.
#include <functional>
#include <memory>

#include "platform/Text.h"

namespace bh {

class TextRange {
 public:
  virtual ~TextRange() = default;
  // True when text occurs in the page text at or after the start of the range,
  // ignoring letter case and matching inside longer words; the range then covers
  // the match. False leaves the range where it was.
  virtual bool findText(const Text& text) = 0;
  // As findText, but only a match with no letter or digit right before or after it in
  // the page text counts. An engine that cannot tell takes any match, as findText does.
  virtual bool findWholeText(const Text& text) { return findText(text); }
};

class Selection {
 public:
  virtual ~Selection() = default;
  // On a freshly loaded page: empty, at the start of the page text.
  virtual std::unique_ptr<TextRange> createRange() = 0;
};

class HtmlDocument {
 public:
  virtual ~HtmlDocument() = default;
  // Throws Failure when the document is not an HTML page: such content offers no selection.
  virtual Selection& selection() = 0;
};

class PageEngine {
 public:
  static constexpr int kNavNoHistory = 2;

  virtual ~PageEngine() = default;
  // Halts any navigation or download in progress. May raise DownloadComplete nested.
  virtual void Stop() = 0;
  // Starts loading url and returns before the load ends; every load ends with
  // DownloadComplete. Throws Failure when the request cannot be made at all.
  virtual void Navigate(const Text& url, int flags) = 0;
  // True from a Navigate until its load has ended.
  virtual bool Busy() const = 0;
  // The loaded document, or nullptr when the engine holds none. An unreachable server
  // gives a document whose text holds "Cannot find server or DNS Error", a missing page
  // one that holds "HTTP 404".
  virtual HtmlDocument* Document() = 0;
  // The address of the loaded document as the engine resolved it (a scheme added to a
  // bare host, redirects followed), or empty when the engine holds no loaded page.
  virtual Text LocationURL() const { return {}; }
  // What the user must install for pages like the last one to be read at all (a browser,
  // for a page whose list is written by script), or empty.
  virtual Text MissingProgram() const { return {}; }

  // Raised whenever a download ends, completed, halted or failed, possibly more than
  // once for one navigation.
  std::function<void()> DownloadComplete;
};

}  // namespace bh
