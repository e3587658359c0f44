#include <QProcess>

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// The sanitized build must still follow this thread once a QProcess child has started while
// other threads ran, as the fixtures start their servers: a page is then handed to its reader
// under a mutex, and a thread started and joined.
TEST(ChildProcessHandover, TheSanitizerStillFollowsThisThreadAfterAChildHasRun) {
#if !defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "only the ThreadSanitizer build judges this";
#endif
  {
    std::promise<void> running, done;
    std::thread other([&] {
      running.set_value();
      done.get_future().wait();
    });
    running.get_future().wait();
    QProcess child;
    child.start(BROWNHORN_PYTHON, {"-c", "pass"});
    const bool finished = child.waitForFinished(20000);
    done.set_value();
    other.join();
    ASSERT_TRUE(finished);
  }

  std::vector<char> page(1 << 16);
  std::mutex mutex;
  std::condition_variable changed;
  bool published = false;
  long sum = 0;
  std::thread reader([&] {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return published; });
    for (const char c : page) sum += c;
  });
  // Byte by byte: the sanitizer sees a library's memset apart.
  long expected = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    page[i] = static_cast<char>(i % 7);
    expected += static_cast<long>(i % 7);
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    published = true;
  }
  changed.notify_one();
  reader.join();
  EXPECT_EQ(sum, expected);
}
