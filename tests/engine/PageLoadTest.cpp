// The load policy every page engine shares, fed made-up responses: no server, no transport.
#include "platform/engines/PageLoad.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/html/PageTextDocument.h"

namespace {

using bh::PageLoad;
using Reply = PageLoad::Reply;

constexpr char kPage[] = "http://127.0.0.1/outage";
constexpr char kTwin[] = "http://127.0.0.1/outage-twin";

std::string TextOf(const PageLoad& load) {
  const auto* page = dynamic_cast<const bh::html::PageTextDocument*>(load.document());
  return page != nullptr ? bh::ToUtf8(page->text()) : "<no text>";
}

// One whole load of a body, as an engine drives it.
void Deliver(PageLoad& load, const std::string& address, int status, const std::string& body,
             const std::string& etag = "\"v1\"",
             const std::string& lastModified = "Tue, 01 Dec 2026 10:00:00 GMT") {
  load.begin(address);
  ASSERT_EQ(load.reply(status), Reply::Body);
  ASSERT_TRUE(load.beginBody("text/html", static_cast<int64_t>(body.size())));
  ASSERT_TRUE(load.receive(body));
  load.deliver(status, load.finishBody(), address + "#final", etag, lastModified);
}

std::string Header(const PageLoad& load, const std::string& name) {
  for (const auto& [key, value] : load.requestHeaders())
    if (key == name) return value;
  return "<none>";
}

TEST(PageLoad, ValidatorsGoOnlyToTheAddressTheyCameFromAndOnlyAfterAWholePage) {
  const struct {
    const char* why;
    int status;  // of the earlier page
    const char* etag;
    const char* lastModified;
    const char* next;  // the address loaded next
    const char* ifNoneMatch;
    const char* ifModifiedSince;
  } cases[] = {
      {"same address", 200, "\"v1\"", "Mon, 30 Nov 2026 08:00:00 GMT", kPage, "\"v1\"",
       "Mon, 30 Nov 2026 08:00:00 GMT"},
      {"another address", 200, "\"v1\"", "Mon, 30 Nov 2026 08:00:00 GMT", kTwin, "<none>",
       "<none>"},
      {"an ETag alone", 200, "W/\"7\"", "", kPage, "W/\"7\"", "<none>"},
      {"a date alone", 200, "", "Mon, 30 Nov 2026 08:00:00 GMT", kPage, "<none>",
       "Mon, 30 Nov 2026 08:00:00 GMT"},
      {"a 203 is not kept", 203, "\"v1\"", "Mon, 30 Nov 2026 08:00:00 GMT", kPage, "<none>",
       "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    PageLoad load;
    Deliver(load, kPage, c.status, "<p>B7</p>", c.etag, c.lastModified);
    load.begin(c.next);
    EXPECT_EQ(Header(load, "If-None-Match"), c.ifNoneMatch);
    EXPECT_EQ(Header(load, "If-Modified-Since"), c.ifModifiedSince);
    EXPECT_EQ(Header(load, "Accept").rfind("text/html", 0), 0u);
  }
}

TEST(PageLoad, NoValidatorsBeforeAnyPageOrAfterAFailedOneOnly) {
  PageLoad load;
  load.begin(kPage);
  EXPECT_EQ(load.requestHeaders().size(), 1u);  // Accept
  // A failed load in between keeps the last whole page's validators.
  Deliver(load, kPage, 200, "<p>B7</p>");
  load.begin(kPage);
  load.fail(bh::LoadFailure::TimedOut);
  load.begin(kPage);
  EXPECT_EQ(Header(load, "If-None-Match"), "\"v1\"");
}

TEST(PageLoad, TheStatusDecidesWhatTheLoadGives) {
  const struct {
    const char* why;
    bool pageBefore;      // a 200 of kPage delivered first
    const char* address;  // then this load
    int status;
    Reply reply;
  } cases[] = {
      {"a 304 for the last page", true, kPage, 304, Reply::LastGood},
      {"a 304 for another address", true, kTwin, 304, Reply::StatusPage},
      {"a 304 with no page yet", false, kPage, 304, Reply::StatusPage},
      {"a redirect not followed", true, kPage, 302, Reply::StatusPage},
      {"a missing page", false, kPage, 404, Reply::StatusPage},
      {"a server error", false, kPage, 500, Reply::StatusPage},
      {"no status", false, kPage, 0, Reply::NoResponse},
      {"a page", false, kPage, 200, Reply::Body},
      {"another 2xx", false, kPage, 203, Reply::Body},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    PageLoad load;
    if (c.pageBefore) Deliver(load, kPage, 200, "<p>Circuit B7</p>");
    load.begin(c.address);
    EXPECT_EQ(load.reply(c.status), c.reply);
  }
}

TEST(PageLoad, A304DeliversTheLastPageFromWhereItCame) {
  PageLoad load;
  Deliver(load, kPage, 200, "<p>Circuit B7</p>");
  load.begin(kPage);
  ASSERT_EQ(load.reply(304), Reply::LastGood);
  load.deliverLastGood();
  EXPECT_FALSE(load.busy());
  EXPECT_EQ(TextOf(load), "Circuit B7");
  EXPECT_EQ(load.location(), std::string(kPage) + "#final");
}

TEST(PageLoad, StatusPagesAndFailuresCarryNoServerTextAndNoAddress) {
  PageLoad load;
  Deliver(load, kPage, 200, "<p>Circuit B7</p>");
  load.begin(kPage);
  load.deliverStatusPage(404);
  EXPECT_NE(TextOf(load).find("HTTP 404"), std::string::npos) << TextOf(load);
  EXPECT_EQ(load.location(), "");
  load.begin(kPage);
  load.fail(bh::LoadFailure::Unreachable);
  EXPECT_NE(TextOf(load).find("Cannot find server or DNS Error"), std::string::npos)
      << TextOf(load);
  EXPECT_EQ(load.location(), "");
}

TEST(PageLoad, TheBodyStaysWithinItsLimit) {
  const struct {
    const char* why;
    int64_t announced;
    int pieces;  // of 400 bytes each
    bool begins, fits;
  } cases[] = {
      {"within", 800, 2, true, true},
      {"exactly the limit", 1000, 2, true, true},
      {"announced beyond", 1001, 0, false, true},
      {"unannounced, grows beyond", -1, 3, true, false},
      {"announced small, grows beyond", 10, 3, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    PageLoad load;
    load.limits.maxBodyBytes = 1000;
    load.begin(kPage);
    EXPECT_EQ(load.beginBody("text/plain", c.announced), c.begins);
    bool fits = true;
    for (int i = 0; i < c.pieces && fits; ++i) fits = load.receive(std::string(400, 'x'));
    EXPECT_EQ(fits, c.fits);
  }
}

// A watch loads the page again and again: each load has the whole limit, whatever the
// loads before it read, an error status's body or a halted load's part of one.
TEST(PageLoad, EveryLoadHasTheWholeLimit) {
  PageLoad load;
  load.limits.maxBodyBytes = 1000;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    load.begin(kPage);
    ASSERT_EQ(load.reply(500), Reply::StatusPage);
    EXPECT_TRUE(load.receive(std::string(900, 'e')));
    load.deliverStatusPage(500);
    load.begin(kPage);
    ASSERT_TRUE(load.beginBody("text/plain", -1));
    EXPECT_TRUE(load.receive(std::string(900, 'h')));
    load.halt();
    Deliver(load, kPage, 200, std::string(990, 'x') + "B7", "\"v" + std::to_string(round) + "\"");
    EXPECT_EQ(TextOf(load).size(), 992u);
  }
}

TEST(PageLoad, AnErrorStatusBodyIsCountedNotRead) {
  PageLoad load;
  load.limits.maxBodyBytes = 1000;
  load.begin(kPage);
  EXPECT_TRUE(load.receive(std::string(600, 'x')));
  EXPECT_FALSE(load.hasBody());
  EXPECT_FALSE(load.receive(std::string(600, 'x')));
}

TEST(PageLoad, AHaltedOrReplacedLoadNoLongerCounts) {
  PageLoad load;
  Deliver(load, kPage, 200, "<p>Circuit B7</p>");
  const unsigned first = load.begin(kTwin);
  EXPECT_TRUE(load.current(first));
  EXPECT_TRUE(load.halt());
  EXPECT_FALSE(load.current(first));
  EXPECT_FALSE(load.busy());
  EXPECT_FALSE(load.halt());
  EXPECT_EQ(TextOf(load), "Circuit B7") << "a halt keeps the document";
  const unsigned second = load.begin(kTwin);
  const unsigned third = load.begin(kPage);
  EXPECT_FALSE(load.current(second));
  EXPECT_TRUE(load.current(third));
}

TEST(PageLoad, TheUserAgentNamesTheProgramAndVersion) {
  EXPECT_EQ(PageLoad::UserAgent().rfind("Brownhorn/1.0 (", 0), 0u) << PageLoad::UserAgent();
}

}  // namespace
