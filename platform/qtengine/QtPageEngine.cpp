#include "QtPageEngine.h"

#include <QObject>
#include <QTimer>

#include "Failure.h"

namespace bh {

namespace {

class UnreachableDocument final : public HtmlDocument {
 public:
  Selection& selection() override { throw Failure(Failure::kUnspecified, u"No page text"); }
};

}  // namespace

class QtPageEngine::Loader final : public QObject {
 public:
  explicit Loader(QtPageEngine& engine) : engine_(engine) {}

  QtPageEngine& engine_;
  bool busy_ = false;
  Limits limits_;
  std::unique_ptr<HtmlDocument> document_;
};

QtPageEngine::QtPageEngine(QObject* parent) : loader_(std::make_unique<Loader>(*this)) {
  if (parent != nullptr) loader_->moveToThread(parent->thread());
}

QtPageEngine::~QtPageEngine() = default;

void QtPageEngine::Stop() { loader_->busy_ = false; }

void QtPageEngine::Navigate(const Text&, int) {
  loader_->busy_ = true;
  QTimer::singleShot(0, loader_.get(), [this] {
    loader_->busy_ = false;
    loader_->document_ = std::make_unique<UnreachableDocument>();
    if (DownloadComplete) DownloadComplete();
  });
}

bool QtPageEngine::Busy() const { return loader_->busy_; }

HtmlDocument* QtPageEngine::Document() { return loader_->document_.get(); }

void QtPageEngine::setLimits(const Limits& limits) { loader_->limits_ = limits; }

}  // namespace bh
