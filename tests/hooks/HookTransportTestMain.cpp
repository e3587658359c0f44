#include <gtest/gtest.h>

#include <cstdlib>

#ifndef _WIN32
#include <QCoreApplication>
#endif

int main(int argc, char** argv) {
#ifndef _WIN32
  // The hooks' requests go to 127.0.0.1 directly, whatever the session's proxy.
  for (const char* name :
       {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    unsetenv(name);
  QCoreApplication app(argc, argv);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
