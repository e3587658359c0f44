#pragma once
#include <QObject>
#include <QTimer>
#include <QWebEngineProfile>

#include <functional>
#include <memory>

#include "app/render/RenderOptions.h"
#include "app/render/RequestGate.h"

class QJsonObject;
class QWebEnginePage;

namespace bh::render {

// One render of one page: loads it with its scripts and ends, once, with the displayed
// text as soon as a code shows, when the page has settled, or at the time cap.
class PageRender final : public QObject {
 public:
  PageRender(RenderOptions options, std::function<void(const QJsonObject&)> done);
  ~PageRender() override;
  void start();

 private:
  void poll();
  void polled(const QVariant& result);
  void finish(const char* why, const QString& text);
  bool showsCode(const QString& text) const;

  RenderOptions options_;
  std::function<void(const QJsonObject&)> done_;
  QWebEngineProfile profile_;  // unnamed: off the record
  RequestGate gate_;
  std::unique_ptr<QWebEnginePage> page_;
  QTimer pollTimer_, capTimer_, lastWordTimer_;
  bool loaded_ = false, pollPending_ = false, capped_ = false, finished_ = false;
  bool waitOver_ = false;
  int status_ = 0;
  QString error_, lastText_;
};

}  // namespace bh::render
