// How long the event loop stalls while the page engine loads a 10 MB page from a server on
// 127.0.0.1: the longest gap between ticks of a 1 ms timer, from the request to the load's
// end, for a plain outage page and the two pages that make a parser work hardest.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "bench/OutagePage.h"
#include "platform/engines/qtnetwork/QtPageEngine.h"

namespace {

// Answers every request with the one page.
class PageServer final {
 public:
  explicit PageServer(QByteArray page) : page_(std::move(page)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          if (!socket->readAll().contains("\r\n\r\n")) return;
          socket->write(
              "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: "
              "close\r\nContent-Length: " +
              QByteArray::number(page_.size()) + "\r\n\r\n" + page_);
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QString url() const { return QString("http://127.0.0.1:%1/").arg(server_.serverPort()); }

 private:
  QByteArray page_;
  QTcpServer server_;
};

template <std::string (*Page)(size_t)>
void LoadStall(benchmark::State& state) {
  const std::string page = Page(10'000'000);
  PageServer server(QByteArray::fromStdString(page));
  bh::QtPageEngine engine;
  double worst = 0, total = 0;
  for (auto _ : state) {
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
    engine.DownloadComplete = [&] { loop.quit(); };
    clock.start();
    tick.start(1);
    engine.Navigate(server.url().toStdU16String(), bh::PageEngine::kNavNoHistory);
    loop.exec();
    tick.stop();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    worst = std::max(worst, longest / 1e6);
    total += longest / 1e6;
  }
  state.counters["longest_stall_ms"] = worst;
  state.counters["mean_stall_ms"] = total / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(LoadStall<bh::bench::OutagePage>)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LoadStall<bh::bench::NestedCellsPage>)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LoadStall<bh::bench::StrayEndTagsPage>)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LoadStall<bh::bench::ManyAttributesPage>)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
