#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Loads go to 127.0.0.1 only, never through a proxy of the environment.
  for (const char* proxy :
       {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    qunsetenv(proxy);
  qputenv("BROWNHORN_RENDER_TEST_MODE", "1");
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
