// Two program copies, each with its own simulated dongle, pool what they hear:
// this test runs the collecting copy ("sensinput") and starts the test program
// a second time as the writing copy ("sensoutput"), in the same user folder.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "diagnostics/forms/SensingTestSupport.h"

namespace {

const char kPeerDir[] = "QV_SENSE_PEER_DIR";
const char kPeerFrames[] = "QV_SENSE_PEER_FRAMES";
constexpr int kPeerChannel = 9;
constexpr int kPeerPort = 9;
// How far program time moves at most per real wait for the other copy.
constexpr int kCollectStepMs = 50;

using SensingExchange = SensingTest;
using SensingExchangePeer = SensingTest;

TEST_F(SensingExchange, TwoCopiesPoolWhatTheyHearEveryLineOnce) {
  constexpr int kFrames = 400;
  gSensInput = true;
  listen({sim::SimSniffer::Listening{}});  // this copy's dongle hears nothing
  TdlgSensing& d = open({3});
  d.cboAutosave->setChecked(true);
  const QString exchange = userFile(QStringLiteral("sensemulti%1.log").arg(kPeerPort));
  env.writeFile(env.userDir(), QStringLiteral("sensemulti%1.log").arg(kPeerPort), "stale|line\r\n");
  d.btnStart->click();
  EXPECT_FALSE(QFile::exists(exchange));  // a collecting copy starts clean
  ASSERT_EQ(raw(), QStringList{"S#03#112233||"});

  QProcess peer;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QLatin1String(kPeerDir), gUserDir);
  environment.insert(QLatin1String(kPeerFrames), QString::number(kFrames));
  peer.setProcessEnvironment(environment);
  peer.setProcessChannelMode(QProcess::MergedChannels);
  peer.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=SensingExchangePeer.*")});
  ASSERT_TRUE(peer.waitForStarted());
  // The other copy runs in real time: program time here goes no faster while
  // this copy collects what it writes, so its silence limit is never near.
  for (int ms = 0; peer.state() != QProcess::NotRunning; ms += kCollectStepMs) {
    ASSERT_LT(ms, 600000) << "the other copy never ended";
    pump(kCollectStepMs);
    peer.waitForFinished(kCollectStepMs);
  }
  const QByteArray output = peer.readAll();
  ASSERT_EQ(peer.exitCode(), 0) << output.constData();
  ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
  // The copy's start and stop markers around its frames.
  ASSERT_TRUE(waitLines(1 + 1 + kFrames + 1)) << ListLineCount(d.memSniff);
  d.btnStop->click();

  QStringList expected{"S#03#112233||", "S#09#112233||"};
  for (int i = 0; i < kFrames; ++i) expected << frameRaw(i, kPeerChannel, QStringLiteral("09-"));
  expected << "STOP       ||"
           << "STOP       ||";
  EXPECT_EQ(raw(), expected);
  const QStringList lines = decoded();
  ASSERT_EQ(lines.size(), expected.size());
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_TRUE(startsWithTime(lines.at(i + 2))) << i;
    EXPECT_EQ(lines.at(i + 2).mid(19), frameColumns(i)) << i;
  }
  EXPECT_EQ(lines.at(1).mid(19), blankColumns());
  // The log took the collected lines as they came; no exchange file is left.
  const QStringList log = fileLines(userFile("sense0.log"));
  ASSERT_EQ(log.size(), 1 + expected.size());
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(log.at(i + 1), expected.at(i) + u'|' + lines.at(i));
  EXPECT_EQ(userFiles(), QStringList{"sense0.log"});
}

// The writing copy, run by the test above in a process of its own.
TEST_F(SensingExchangePeer, SecondCopyWritesWhatItHears) {
  const QString shared = qEnvironmentVariable(kPeerDir);
  if (shared.isEmpty()) GTEST_SKIP() << "the second program copy of the exchange test";
  const int frames = qEnvironmentVariableIntValue(kPeerFrames);
  gSensOutput = true;
  gUserDir = shared;
  gComPort = kPeerPort;
  listen({hearing(frames, kPeerChannel, 1)});
  TdlgSensing& d = open({kPeerChannel});
  d.btnStart->click();
  ASSERT_TRUE(waitLines(1 + frames, 600000));
  d.btnStop->click();
  EXPECT_EQ(d.windowTitle(), "Packets sensing (sensing output)");
}

}  // namespace
