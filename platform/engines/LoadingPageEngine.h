#pragma once
#include "platform/PageEngine.h"
#include "platform/engines/PageLoad.h"

namespace bh {

// A page engine whose transport drives a PageLoad: what the engine holds is the load's.
class LoadingPageEngine : public PageEngine {
 public:
  using Limits = PageLoadLimits;

  bool Busy() const final { return load_.busy(); }
  HtmlDocument* Document() final { return load_.document(); }
  Text LocationURL() const final {
    return load_.document() != nullptr ? FromUtf8(load_.location()) : Text();
  }
  void setLimits(const Limits& limits) { load_.limits = limits; }

 protected:
  PageLoad load_;
};

}  // namespace bh
