// The real program in file listening mode, run from a temporary copy of its
// folder, with the simulated dongle and loader program behind "ports.ini":
// this test is the host that writes "input.txt" and collects "output.txt".
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "support/FirmwareTestSupport.h"

namespace {

// Only files are visited and each target's parent folder is made on the way, so an empty subfolder
// is not reproduced. QFile::copy does not replace an existing file: a name already present at the
// target ends the copy with false, leaving what was copied before it in place.
bool copyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + "/" + QDir(from).relativeFilePath(path);
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(path, target)) return false;
  }
  return true;
}

// Each test gets its own program folder, home and runtime folder under `root`, with the simulator
// already up when the body begins. SetUp() leaves the program unstarted, so that a test can still
// change `environment` or the INI file before it calls startProgram().
class RemoteProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString bin = QStringLiteral(QV_BIN_DIR);
    if (!QFileInfo::exists(bin + "/quorvel") || !QFileInfo::exists(bin + "/qv_simdongle"))
      GTEST_SKIP() << "programs not built";
    folder = root.filePath("program");
    QDir().mkpath(folder);
    // Owner-only whatever the umask is: RAWUPGRADE refuses a firmware file lying in a folder that
    // other users can write.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::copy(bin + "/quorvel", folder + "/quorvel"));
    ASSERT_TRUE(copyTree(bin + "/res", folder + "/res"));
    // The loader images of the firmware upgrade.
    write(folder + "/res/RAM.udu", tiTxt(0x2500, randomBytes(64, 1)));
    write(folder + "/res/PWD.udu", tiTxt(0xFFE0, testPassword()));
    write(folder + "/res/BOR.udu", tiTxt(0x0120, "\x04\xA5"));

    environment = QProcessEnvironment::systemEnvironment();
    // Home, settings and runtime folders all point into `root`, so the program reads the INI
    // written below and not the one of the user running the tests.
    environment.insert("HOME", root.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", root.filePath("home/.config"));
    environment.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
    // No display is needed by default. The tests that look at real windows replace this with "xcb"
    // before they start the program.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // No session bus: on an X display the bus library would fork to launch
    // one, and the forked copy of a sanitized program can hang before it
    // runs anything, outliving the test.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root.filePath("no-session-bus"));
    QDir().mkpath(root.filePath("runtime"));
    QFile::setPermissions(root.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // V2FILEPF=1 selects file listening mode; the last test leaves it out to get the ordinary
    // start-up. V2FIXCOMF=7 has to match the `--com 7` given to the simulator.
    write(root.filePath("home/.config/Quorvel/quorvel.INI"),
          "[GENERAL]\nV2FILEPF=1\nV2FIXCOMF=7\n");

    simulator.setProcessEnvironment(environment);
    simulator.start(bin + "/qv_simdongle", {"--com", "7", "--bsl"});
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    // The simulator's text arrives in pieces and is gathered until "ports.ini)" has been seen. The
    // "USB loader" text asserted afterwards must therefore come no later than that. A wait that
    // yields nothing also ends the loop, and the assertion then shows what was received.
    while (!output.contains("ports.ini)") && waited.elapsed() < 10000 &&
           simulator.waitForReadyRead(10000))
      output += simulator.readAllStandardOutput();
    ASSERT_TRUE(output.contains("USB loader")) << output.constData();
  }

  // This runs after a skip or a failed SetUp() too, when either process may never have been
  // started, hence the state checks.
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
    if (simulator.state() != QProcess::NotRunning) {
      simulator.terminate();
      simulator.waitForFinished(5000);
    }
  }

  // A failed open is recorded as a fatal failure but leaves only this function: the caller goes on
  // to its next line.
  static void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // The host's side: one command in, its answer file out ("<none>" when
  // none came within `ms`).
  QByteArray ask(const QByteArray& command, int ms = 20000) {
    const QString output = folder + "/output.txt";
    // An answer left from the command before would end the wait at once and be taken for this
    // one's.
    QFile::remove(output);
    // The command is written under another name and then renamed, so the program cannot read it
    // half written. QFile::rename does not replace an existing file, so the previous "input.txt"
    // must have been taken by now.
    write(folder + "/input.txt.new", command);
    QFile::rename(folder + "/input.txt.new", folder + "/input.txt");
    QElapsedTimer waited;
    waited.start();
    // The first sight of "output.txt" ends the wait and the file is read at once, so the program
    // has to put its answer in place complete.
    while (!QFileInfo::exists(output) && waited.elapsed() < ms &&
           program.state() == QProcess::Running)
      QThread::msleep(20);
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }

  // A command without an answer: written, and taken by the program.
  void tell(const QByteArray& command) {
    write(folder + "/input.txt.new", command);
    QFile::rename(folder + "/input.txt.new", folder + "/input.txt");
    QElapsedTimer waited;
    waited.start();
    // The file's disappearance means that the command was taken, not that it was carried out. A
    // caller that needs the effect follows with an ask(), as the SHOW test does. Running out of
    // time is not reported here.
    while (QFileInfo::exists(folder + "/input.txt") && waited.elapsed() < 20000 &&
           program.state() == QProcess::Running)
      QThread::msleep(20);
  }

  // The environment is handed over here, so later changes to it do not reach the running program.
  // A successful start says only that the process exists; the rest of the start-up falls into the
  // time limit of the first ask().
  void startProgram() {
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.start(folder + "/quorvel", {});
    ASSERT_TRUE(program.waitForStarted(10000));
  }

  // Declared first and so destroyed last: the folders are removed after both process objects are
  // gone.
  QTemporaryDir root;
  QString folder;
  QProcessEnvironment environment;
  QProcess simulator;
  QProcess program;
};

}  // namespace

// The order of the commands matters, as each answer depends on the state left by those before. The
// same INIT line fails after DISCONNECT and succeeds after CONNECT, and RAWUPGRADE fails until
// "fw.txt" has been written.
TEST_F(RemoteProgram, AHostDrivesTheProgramThroughItsFiles) {
  startProgram();
  EXPECT_EQ(ask("connect"), "$Dongle already connected\r\n");
  EXPECT_EQ(ask("DISCONNECT"), "OK\r\n");
  EXPECT_EQ(ask("INIT $11:$22:$33 0A"), "$Dongle disconnected\r\n");
  EXPECT_EQ(ask("CONNECT"), "OK\r\n");
  EXPECT_EQ(ask("INIT $11:$22:$33 0A"), "\r\n");
  // 128 zero bytes, each as a space and two digits: 384 characters before the line end.
  EXPECT_EQ(ask("RINF A"), QByteArray(" 00").repeated(128) + "\r\n");
  EXPECT_EQ(ask("RAWUPGRADE"), "$Operation failed: ERROR #0\r\n");
  TiTxtImage image;
  // The first run covers 0x4400 to 0x4BFF, the second 0xFF80 to 0xFFFF, the top of the 16-bit
  // address range. The second includes 0xFFE0, the address used for the PWD.udu image.
  image.runs = {{0x4400, randomBytes(2048, 2)}, {0xFF80, randomBytes(128, 5)}};
  write(folder + "/fw.txt", WriteTiTxt(image));
  EXPECT_EQ(ask("RAWUPGRADE", 60000), "OK\r\n");
  const QByteArray ports = ask("ENUMCOMS");
  EXPECT_TRUE(ports.startsWith("OK")) << ports.constData();
  EXPECT_TRUE(ports.contains("\r\nCOM7|")) << ports.constData();
  EXPECT_FALSE(QFileInfo::exists(folder + "/output.txt.tmp"));
  // No answer is expected, so the whole time limit is spent here; 1 s replaces the usual 20 s.
  EXPECT_EQ(ask("TERMINATE", 1000), "<none>");
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

namespace {

// A display of its own (Xvfb) with a host program's window: a titled
// top-level window holding a titled child, made over the test's own
// connection.
class HostDisplay {
 public:
  HostDisplay() {
    // Gives 300 to 899, so test processes running side by side normally get different displays.
    // Process 12345, for example, has remainder 345 and uses ":645".
    number = 300 + int(::getpid() % 600);
    server.start(
        "Xvfb", {":" + QString::number(number), "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!server.waitForStarted(5000)) return;
    const QByteArray name = ":" + QByteArray::number(number);
    QElapsedTimer waited;
    waited.start();
    // A started server does not accept connections at once, so connecting is retried every 50 ms.
    // xcb_connect returns an object even on failure, which has to be released too; resetting `c`
    // to null is what makes ready() report the failure.
    while (waited.elapsed() < 10000) {
      c = xcb_connect(name.constData(), nullptr);
      if (!xcb_connection_has_error(c)) break;
      xcb_disconnect(c);
      c = nullptr;
      QThread::msleep(50);
    }
  }
  // The tests hold this object as a local variable, so the display goes away before TearDown()
  // ends a program that is still running.
  ~HostDisplay() {
    if (c) xcb_disconnect(c);
    server.terminate();
    server.waitForFinished(5000);
  }
  // To be checked before the other window calls, which use `c` without a test of their own.
  bool ready() const { return c != nullptr; }
  xcb_connection_t* connection() const { return c; }
  QString display() const { return ":" + QString::number(number); }

  xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

  // The id is chosen on this side and the requests are sent unchecked, so an id comes back even if
  // the server refuses the window.
  xcb_window_t window(xcb_window_t parent, const QByteArray& title, int width, int height) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t id = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, parent, 0, 0, uint16_t(width), uint16_t(height),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(title.size()), title.constData());
    xcb_map_window(c, id);
    // The program sees the display through its own connection, so the window must not stay waiting
    // in this connection's buffer.
    xcb_flush(c);
    return id;
  }

  // Gives 0 when the query fails, for instance for a window that no longer exists, and also for
  // the root window, which has no parent. XCB replies belong to the caller, hence the free.
  xcb_window_t parentOf(xcb_window_t window) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    const xcb_window_t parent = tree ? tree->parent : 0;
    std::free(tree);
    return parent;
  }

  // The children of a window with their titles.
  QMap<xcb_window_t, QString> children(xcb_window_t parent) {
    QMap<xcb_window_t, QString> titles;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (!tree) return titles;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      // The length counts 32-bit units, so up to 1024 bytes of title are read. A window without a
      // title stays in the map with an empty one; a window that vanished since the tree query
      // gives no reply and is left out.
      xcb_get_property_reply_t* name = xcb_get_property_reply(
          c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
      if (name)
        titles[children[i]] =
            QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name)),
                              xcb_get_property_value_length(name));
      std::free(name);
    }
    std::free(tree);
    return titles;
  }

 private:
  QProcess server;
  int number = 0;
  xcb_connection_t* c = nullptr;
};

// The viewable windows among `windows`.
QStringList viewable(xcb_connection_t* c, const QMap<xcb_window_t, QString>& windows) {
  QStringList titles;
  for (auto it = windows.begin(); it != windows.end(); ++it) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, it.key()), nullptr);
    // Viewable means that the window and its ancestors are all mapped. An untitled window adds an
    // empty string, so it still counts in the size of the list.
    if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) titles << it.value();
    std::free(a);
  }
  return titles;
}

// The first match in the order of the window ids, or 0, which is no valid window id, when there is
// none.
xcb_window_t titledLike(const QMap<xcb_window_t, QString>& windows, const QString& part) {
  for (auto it = windows.begin(); it != windows.end(); ++it)
    if (it.value().contains(part)) return it.key();
  return 0;
}

}  // namespace

TEST_F(RemoteProgram, TheMainWindowGoesIntoAHostWindowAndBack) {
  HostDisplay x;
  if (!x.ready()) GTEST_SKIP() << "no Xvfb";
  // The host window and its panel exist before the program starts, so a failed AHAN below comes
  // from the names asked for and not from timing.
  const xcb_window_t host = x.window(x.root(), "QV HOST", 800, 600);
  x.window(host, "PANEL", 200, 100);
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", x.display());
  startProgram();
  EXPECT_EQ(ask("AHAN QV HOST,NO SUCH PANEL"), "$Operation failed: ERROR #-1\r\n");
  EXPECT_EQ(ask("AHAN NO SUCH HOST,PANEL"), "$Operation failed: ERROR #-1\r\n");
  EXPECT_EQ(ask("AHAN " + QByteArray(256, 'H') + ",PANEL"), "$Operation failed: ERROR #-1\r\n");
  // The three refused commands must not have moved the main window into the host.
  EXPECT_EQ(titledLike(x.children(host), "file listening mode"), 0u);

  EXPECT_EQ(ask("AHAN QV HOST,PANEL"), "OK\r\n");
  // The id is kept because it survives the moves in and out of the host, so the checks below
  // follow one and the same window.
  const xcb_window_t main = titledLike(x.children(host), "file listening mode");
  ASSERT_NE(main, 0u) << qPrintable(QStringList(x.children(host).values()).join('|'));
  EXPECT_EQ(x.parentOf(main), host);

  EXPECT_EQ(ask("DHAN"), "OK\r\n");
  // No window manager runs on this display, so a free top-level window has the root itself as its
  // parent, with no frame between.
  EXPECT_EQ(x.parentOf(main), x.root());
  EXPECT_EQ(titledLike(x.children(host), "file listening mode"), 0u);
  // Again into the host, then out.
  EXPECT_EQ(ask("AHAN QV HOST,PANEL"), "OK\r\n");
  EXPECT_EQ(x.parentOf(main), host);
  EXPECT_EQ(ask("DHAN"), "OK\r\n");
  EXPECT_EQ(x.parentOf(main), x.root());
  EXPECT_EQ(ask("TERMINATE", 1000), "<none>");
  EXPECT_TRUE(program.waitForFinished(10000));
}

// In file listening mode the host decides when the main window appears: none
// of the program's windows is on the screen after the start-up, with or
// without a dongle, until SHOW.
TEST_F(RemoteProgram, TheMainWindowStaysHiddenUntilTheHostShowsIt) {
  HostDisplay x;
  if (!x.ready()) GTEST_SKIP() << "no Xvfb";
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", x.display());
  // The round with the dongle has to come first, as the simulator is ended for the second one and
  // not started again.
  for (bool dongle : {true, false}) {
    SCOPED_TRACE(dongle ? "with the dongle" : "without a dongle");
    if (!dongle) {
      simulator.terminate();
      ASSERT_TRUE(simulator.waitForFinished(5000));
      // A user level: file listening mode then starts without the dongle
      // search, whose question would otherwise wait for an answer.
      write(root.filePath("home/.config/Quorvel/quorvel.INI"),
            "[GENERAL]\nV2FILEPF=1\nV2FIXCOMF=7\nV2USRLVLU=24680\n");
    }
    startProgram();
    // An answer: the start-up is over and the channel listens.
    ASSERT_EQ(ask("CLST"), "OK\r\n");
    const QStringList early = viewable(x.connection(), x.children(x.root()));
    EXPECT_TRUE(early.isEmpty()) << qPrintable(early.join('|'));
    // SHOW goes through tell() because no answer is awaited. The CLST answered after it shows that
    // the program has got past SHOW before the windows are looked at.
    tell("SHOW");
    ASSERT_EQ(ask("CLST"), "OK\r\n");
    const QStringList shown = viewable(x.connection(), x.children(x.root()));
    // Exactly one window: a message box or a second window left on the screen would fail here as
    // well.
    ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join('|'));
    EXPECT_TRUE(shown.first().endsWith("(file listening mode)")) << qPrintable(shown.first());
    EXPECT_EQ(ask("TERMINATE", 1000), "<none>");
    // The next round starts the same QProcess object again, which works only once this run has
    // ended.
    ASSERT_TRUE(program.waitForFinished(10000));
  }
}

// Outside file listening mode the start-up shows the main window itself.
TEST_F(RemoteProgram, OutsideFileListeningModeTheMainWindowComesUp) {
  HostDisplay x;
  if (!x.ready()) GTEST_SKIP() << "no Xvfb";
  write(root.filePath("home/.config/Quorvel/quorvel.INI"), "[GENERAL]\nV2FIXCOMF=7\n");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("DISPLAY", x.display());
  startProgram();
  QStringList shown;
  QElapsedTimer waited;
  waited.start();
  // Without the file channel there is no command whose answer marks the end of the start-up, so
  // the screen is polled until the title appears. Other windows may be visible beside it, and
  // TearDown() ends the program.
  while (waited.elapsed() < 30000 && program.state() == QProcess::Running) {
    shown = viewable(x.connection(), x.children(x.root()));
    if (shown.contains(QStringLiteral("Quorvel v3.4.14"))) break;
    QThread::msleep(50);
  }
  EXPECT_TRUE(shown.contains(QStringLiteral("Quorvel v3.4.14"))) << qPrintable(shown.join('|'));
}
