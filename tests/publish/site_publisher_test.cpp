#include "publish/site_publisher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "files/file_ops.h"
#include "publish/publish_manifest.h"
#include "support/memory_server.h"
#include "support/temp_dir.h"

namespace vistello {
namespace {

using ::testing::ElementsAre;
using testing::MemoryLink;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;
using Outcome = PublishReport::Outcome;

class PublishTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir / "site/album/thumbs");
        Put(".vistello-images", "record");
        Put("photo.jpg", "JPEG one");
        Put("page1.htm", "<p>caption</p>");
        Put("index.htm", "top overview");
        Put("album/index.htm", "album overview");
        Put("album/p 1 #%é.htm", "album page");
        Put("album/thumbs/photo.jpg", "thumb");
        Put(".hidden", "never");
        std::string failure;
        m_request.target = *ParsePublishTarget("sftp://me@host/www", failure);
        m_request.outputFolder = m_dir / "site";
        m_request.manifestFolder = m_dir / "state";
        m_request.retryPauseMs = 1;
    }

    void Put(const std::string& name, const std::string& bytes) {
        const std::string path = m_dir / ("site/" + name);
        // A later write within the same clock tick must still look changed, as an edit does.
        const bool existed = std::filesystem::exists(path);
        WriteBytes(path, bytes);
        if (existed)
            std::filesystem::last_write_time(
                path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    }

    PublishReport Publish(const std::function<bool(const PublishStatus&)>& progress =
                              [](const PublishStatus&) { return true; }) {
        return PublishSite(m_request, m_link, m_files, progress);
    }

    std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        for (const std::string& name : m_link.state.sent)
            if (name != ".vistello-published") sent.push_back(name);
        m_link.state.sent.clear();
        return sent;
    }

    ScratchDir m_dir;
    RealFileOps m_files;
    MemoryLink m_link;
    PublishRequest m_request;
};

TEST_F(PublishTest, SendsPicturesThenPagesThenOverviewsAndNothingTwice) {
    m_request.connections = 1;
    const PublishReport first = Publish();
    EXPECT_EQ(first.outcome, Outcome::Published);
    EXPECT_THAT(Sent(), ElementsAre("album/thumbs/photo.jpg", "photo.jpg", "album/p 1 #%é.htm",
                                    "page1.htm", "album/index.htm", "index.htm"));
    EXPECT_EQ(PublishSummary(first), "Published 6 files (0.0 MB), removed 0, 0 unchanged");
    EXPECT_EQ(m_link.state.files.count(".hidden"), 0u);
    EXPECT_EQ(m_link.state.files["album/p 1 #%é.htm"], "album page");

    const PublishReport again = Publish();
    EXPECT_EQ(PublishSummary(again), "Published 0 files (0.0 MB), removed 0, 6 unchanged");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PublishTest, AnEditOfTheSameLengthIsSentAndAFileWrittenAgainUnchangedIsNot) {
    Publish();
    Sent();
    Put("page1.htm", "<p>captiom</p>");
    Put("photo.jpg", "JPEG one");
    EXPECT_EQ(Publish().sent, 1u);
    EXPECT_THAT(Sent(), ElementsAre("page1.htm"));
    EXPECT_EQ(m_link.state.files["page1.htm"], "<p>captiom</p>");
}

TEST_F(PublishTest, AnotherMachineOrALostNoteSendsOnlyWhatDiffers) {
    Publish();
    Sent();
    std::filesystem::remove_all(m_dir / "state");
    Put("index.htm", "new overview");
    const PublishReport report = Publish();
    EXPECT_THAT(Sent(), ElementsAre("index.htm"));
    EXPECT_EQ(report.unchanged, 5u);
}

TEST_F(PublishTest, RemovesOnlyWhatItSentAndAsksBeforeRemovingMuch) {
    m_link.state.files["robots.txt"] = "the user's own";
    Publish();
    std::filesystem::remove(m_dir / "site/album/p 1 #%é.htm");
    const PublishReport asked = Publish();
    EXPECT_EQ(asked.outcome, Outcome::RemovalsAsked);
    EXPECT_THAT(asked.toRemove, ElementsAre("album/p 1 #%é.htm"));
    EXPECT_EQ(m_link.state.files.count("album/p 1 #%é.htm"), 1u);

    m_request.allowRemovals = true;
    const PublishReport removed = Publish();
    EXPECT_EQ(removed.removed, 1u);
    EXPECT_EQ(m_link.state.files.count("album/p 1 #%é.htm"), 0u);
    EXPECT_EQ(m_link.state.files["robots.txt"], "the user's own");
}

// A tenth of the site leaves without a question; more is asked about.
TEST_F(PublishTest, ATenthOfTheSiteLeavesWithoutAQuestion) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) Put(name, name);
    Publish();
    std::filesystem::remove(m_dir / "site/a.jpg");
    const PublishReport report = Publish();
    EXPECT_EQ(report.outcome, Outcome::Published);
    EXPECT_EQ(report.removed, 1u);
}

// What one target was sent is no business of another's, though both are on one server.
TEST_F(PublishTest, ATargetsNoteIsItsOwn) {
    Publish();
    std::filesystem::remove(m_dir / "site/page1.htm");
    m_link.state.files.clear();
    std::string failure;
    m_request.target = *ParsePublishTarget("sftp://me@host/other", failure);
    m_request.dryRun = true;
    EXPECT_THAT(Publish().toRemove, ::testing::IsEmpty());
}

TEST_F(PublishTest, AHostileServerCopyRemovesNothingOutsideTheSite) {
    m_link.state.files[".vistello-published"] =
        "vistello-published 1\n" + std::string(64, 'a') + " ../outside\n" + std::string(64, 'a') +
        " .ssh/keys\n" + std::string(64, 'a') + " a//b\n" + std::string(64, 'a') + " robots.txt\n";
    m_link.state.files["robots.txt"] = "kept?";
    m_request.allowRemovals = true;
    const PublishReport report = Publish();
    EXPECT_THAT(m_link.state.removed, ElementsAre("robots.txt"));
    EXPECT_EQ(report.removed, 1u);
}

TEST_F(PublishTest, ABrokenPublishIsRetriedThenResumedWithWhatIsMissing) {
    m_link.state.loginDropsLeft = 2;
    m_link.state.dropsLeft = 1;
    m_request.connections = 1;
    m_link.state.sendsBeforeDown = 3;
    const PublishReport broken = Publish();
    EXPECT_EQ(broken.outcome, Outcome::Failed);
    EXPECT_EQ(broken.failure.kind, ServerAnswer::Kind::Broken);
    EXPECT_EQ(broken.failure.reason, "Connection refused");
    EXPECT_EQ(broken.sent, 3u);
    EXPECT_EQ(Sent().size(), 3u);
    m_link.state.sendsBeforeDown = -1;
    const PublishReport resumed = Publish();
    EXPECT_EQ(resumed.outcome, Outcome::Published);
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(resumed.unchanged, 3u);
}

// Cancel is heard at once, even while a broken connection waits to be tried again.
TEST_F(PublishTest, AStopIsHeardWhileABrokenSendWaitsToBeTriedAgain) {
    m_link.state.dropsLeft = 1000;
    m_request.retryPauseMs = 60000;
    int ticks = 0;
    const auto started = std::chrono::steady_clock::now();
    const PublishReport report = Publish(
        [&ticks](const PublishStatus& status) { return status.filesTotal == 0 || ++ticks < 3; });
    EXPECT_EQ(report.outcome, Outcome::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(PublishTest, ARefusalOrAStopIsToldAndWhatWasSentIsNoted) {
    m_link.state.denied = "page1.htm";
    m_request.connections = 1;
    const PublishReport denied = Publish();
    EXPECT_EQ(denied.outcome, Outcome::Failed);
    EXPECT_EQ(denied.failure.reason, "Permission denied");
    EXPECT_EQ(denied.failedName, "page1.htm");
    EXPECT_EQ(m_link.state.files.count("index.htm"), 0u);

    m_link.state.denied.clear();
    const PublishReport stopped = Publish([](const PublishStatus&) { return false; });
    EXPECT_EQ(stopped.outcome, Outcome::Stopped);
    Sent();
    EXPECT_EQ(Publish().outcome, Outcome::Published);
    EXPECT_THAT(Sent(), ::testing::Not(::testing::Contains("photo.jpg")));
}

TEST_F(PublishTest, WhatTheServerListsOtherwiseIsSentAgainThenTold) {
    Publish();
    m_link.state.files.erase("photo.jpg");
    Put("page1.htm", "changed");
    Sent();
    EXPECT_EQ(Publish().outcome, Outcome::Published);
    EXPECT_THAT(Sent(), ElementsAre("page1.htm", "photo.jpg"));

    m_link.state.listedWrong = "index.htm";
    Put("index.htm", "changed too");
    const PublishReport differs = Publish();
    EXPECT_EQ(differs.outcome, Outcome::Differs);
    EXPECT_THAT(differs.differences,
                ElementsAre("index.htm: 1 bytes on the server, 11 in the site"));
}

TEST_F(PublishTest, ADryRunListsAndSendsNothingAndNoSiteIsRefused) {
    m_request.dryRun = true;
    const PublishReport dry = Publish();
    EXPECT_EQ(dry.toSend.size(), 6u);
    EXPECT_TRUE(m_link.state.files.empty());

    std::filesystem::remove(m_dir / "site/.vistello-images");
    EXPECT_EQ(Publish().outcome, Outcome::Failed);
}

TEST(PublishTargetTest, ReadsEachProtocolAndRefusesWhatItCannotUse) {
    std::string failure;
    const auto sftp = ParsePublishTarget("sftp://me@example.org:2222/srv/www%20site/", failure);
    ASSERT_TRUE(sftp);
    EXPECT_EQ(sftp->user, "me");
    EXPECT_EQ(sftp->port, 2222);
    EXPECT_EQ(sftp->folder, "/srv/www site");
    const auto s3 =
        ParsePublishTarget("s3://KEY@s3.eu-west-1.amazonaws.com/bucket/my/site", failure);
    ASSERT_TRUE(s3);
    EXPECT_EQ(s3->bucket, "bucket");
    EXPECT_EQ(s3->prefix, "my/site/");
    EXPECT_EQ(s3->region, "eu-west-1");
    EXPECT_TRUE(s3->secure);
    const auto local = ParsePublishTarget("s3+http://[::1]:9000/b?region=home", failure);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->host, "[::1]");
    EXPECT_EQ(local->prefix, "");
    EXPECT_EQ(local->region, "home");
    EXPECT_FALSE(local->secure);
    for (const char* refused :
         {"sftp://me:secret@host/www", "ftp://host/a#b", "ftp://host/a/../b", "http://host:99999/",
          "gopher://host/", "s3://host/", "ftp://ho st/", "ftp://host/%00", "http://host/?region=x",
          "ftp://me%0D%0ADELE%20x@host/www", "ftp://host/www%0D%0ADELE%20x"})
        EXPECT_FALSE(ParsePublishTarget(refused, failure)) << refused;
}

TEST(PublishManifestTest, NamesOfAnyBytesComeBackAsTheyWent) {
    LocalManifest local;
    local.folder = "/site folder";
    local.files.push_back({"a b/c%d\xff.htm", 12, 34, 56, std::string(64, 'f')});
    local.server["a b/c%d\xff.htm"] = std::string(64, 'f');
    const LocalManifest read = ParseLocalManifest(FormatLocalManifest(local));
    EXPECT_EQ(read.folder, local.folder);
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].name, local.files[0].name);
    EXPECT_EQ(read.files[0].nanoseconds, 56);
    EXPECT_EQ(read.server, local.server);
    EXPECT_EQ(ParseServerManifest(FormatServerManifest(local.server)), local.server);
}

}  // namespace
}  // namespace vistello
