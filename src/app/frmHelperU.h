#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "app/TranslationTable.h"

class ProgressView;
struct NetworkTable;     // diagnostics/NetworkTable.h
struct DeviceRegisterSet;  // diagnostics/NetworkTable.h
class QDateTime;
class MapCanvas;         // editor/map/MapCanvas.h
struct SurveyLine;       // editor/map/MapScene.h
struct GatewayConfigRecord;  // dongle/RadioFrames.h
struct NodeConfigRecord;     // dongle/RadioFrames.h
class QLabel;
struct ConfigurationPicture;
struct DeviceTypeCount;
struct PictureLoad;
struct SiteInfo;
class QColor;
class QImage;
class QPoint;
class QSize;
class QWidget;

// Date and time of now, as CurrentTimeParts gives them.
struct TimeParts {
  QString text;  // "yyyy/mm/dd hh:nn:ss" (translated format, locale separators)
  int year2 = 0;  // year modulo 100
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The service module: one object, created at start-up before the settings are
// read and living to the end, that carries the operations every subsystem
// shares. It is one class, but its code is split by family into files named
// frmHelper<Family>.cpp in the folder of the subsystem that owns the family.
//
// The logic families below are defined in the core library. Members that fill
// widgets of the main window are defined in the forms library (a core file must
// never call one of those).
class TfrmHelper {
 public:
  TfrmHelper();
  ~TfrmHelper();
  TfrmHelper(const TfrmHelper&) = delete;
  TfrmHelper& operator=(const TfrmHelper&) = delete;

  // --- translation (app/frmHelperU.cpp) ---
  QString Translate(const QString& text) const;
  const TranslationTable& translationTable() const { return m_translations; }
  // Replaces the table (tests; the constructor loads "local._qmx" from gResDir).
  void setTranslationTable(const TranslationTable& table) { m_translations = table; }

  // --- message boxes and file dialogs (app/frmHelperMessages.cpp) ---
  int ShowMessageDialog(const QString& text, int kind);
  void ShowInfo(const QString& text);
  void ShowWarning(const QString& text);
  void ShowError(const QString& text);
  int AskYesNo(const QString& text);
  int AskYesNoCancel(const QString& text);
  int AskOkCancel(const QString& text);
  int AskOkCancelCompact(const QString& text);
  void ShowDbError(const QString& detail);
  void WarnNoProject();
  // "QMX files (*.QMX)|*.QMX" filters; "" when the user cancels.
  QString RunOpenDialog(const QString& filter, const QString& title, const QString& defaultExt,
                        const QString& fileName, const QString& initialPath);
  QString RunSaveDialog(const QString& filter, const QString& title, const QString& defaultExt,
                        const QString& fileName, const QString& initialPath);

  // --- progress display (app/frmHelperMessages.cpp) ---
  void ProgressStart(const QString& text, ProgressView* view);
  void ProgressSet(int position, ProgressView* view);
  void ProgressEnd(ProgressView* view);

  // --- wall materials and environments (design/frmHelperWalls.cpp) ---
  // Default attenuation (dB) and translated name of a wall type: 1000 + k is
  // built-in row k; below 1000 a line of lstWalls (built-in row when empty).
  void FillWallMaterials(int type, int& attenuation, QString& name) const;
  // Coefficient and translated name of an environment; an unknown index leaves
  // the coefficient and gives an empty name.
  void FillEnvironments(int index, int& coefficient, QString& name) const;

  // --- date and time (diagnostics/frmHelperTime.cpp) ---
  static TimeParts CurrentTimeParts();
  static TimeParts TimePartsOf(const QDateTime& when);
  // 2000 + year2 ... as "yyyy/mm/dd hh:nn:ss" (translated); "???" when the
  // parts make no date and time.
  static QString TimePartsText(int year2, int month, int day, int hour, int minute, int second);
  // The time of a gateway log record: its base date and time (year - 2000,
  // month, day, hour, minute, second; a day of 0 stands for 2000/01/01
  // 00:00:00) plus the elapsed days, hours, minutes and tenths of a second
  // (whole seconds). "???" when it is no date and time; `parts` gets the
  // result when it is one.
  static QString GatewayLogTimeText(const int base[6], int days, int hours, int minutes,
                                    int tenths, TimeParts* parts = nullptr);

  // --- packed channel lists (design/ChannelList.cpp) ---
  // Channels a configuration uses, its main channel included (1..6).
  static int ChannelListCount(int list);
  // The channel of phase 0..17 (0 = none) from the phase tables.
  static int PhaseField(int phase, int mainChannel, int list);
  static void UnpackChannelList(int list, int& count, int channels[5]);

  // --- dongle status and channel shift (dongle/frmHelperDongle.cpp, dongle/ChannelOffset.cpp) ---
  // Searches and identifies the dongle; sets gComPort, gDongleStatus, gDongleBanner.
  bool ConnectDongle();
  // Rewrites gDongleBanner as its shown part and the brand line.
  void AddOemInfo();
  // Disconnects the dongle; true when it was connected.
  bool DongleDisconnected();
  // Shifts the channel words (values 0..53) of a 128-value bank A image.
  static void ComputeChannelOffset(const int* in, int* out, bool& alreadyShifted, int shiftHz);

  // --- joining and leaving a radio network (dongle/frmHelperNetwork.cpp) ---
  // ch0 below 1 takes channels and sync word from the SITE page's configuration.
  bool NetJoin(int& joinedChannel, QString& errorText, bool quiet, bool diagLog, bool commLog,
               int ch0, int ch1, int ch2, int ch3, int ch4, int sync1, int sync2, int sync3);
  bool NetLeave(QString& errorText);

  // --- radio request frames and replies (dongle/frmHelperFrames.cpp) ---
  // Texts are "SEND" and the bytes in hex; FrameCommandText adds "$3" (three
  // attempts) while no command time-out is set. A sync text reads "$11:$22:$33".
  static QByteArray FrameCommandText(int count, const int* frame);
  static QByteArray SendFrameText(int count, const int* frame);
  static QByteArray BuildClockReadRequest(int address, int channel1, int channel2,
                                          const QByteArray& sync);
  static QByteArray BuildClockSetRequest(int year, int month, int day, int hour, int minute,
                                         int second, const int further[6], int address,
                                         int channel1, int channel2, const QByteArray& sync);
  static QByteArray BuildVersionRequest(int address, int channel1, int channel2,
                                        const QByteArray& sync);
  static QByteArray BuildStartRequest(int address, int startParameter, int newChannel,
                                      const QByteArray& newSync, int channel1, int channel2,
                                      const QByteArray& sync);
  static QByteArray BuildAbortRequest(int address);
  static QByteArray BuildMemoryReadRequest(int memoryAddress, int count, int target, int channel1,
                                           int channel2, const QByteArray& sync);
  // "" for more than 239 data bytes (no frame holds them).
  static QByteArray BuildMemoryWriteRequest(int memoryAddress, int count, int target,
                                            int channel1, int channel2, const QByteArray& sync,
                                            const int* data);
  static QByteArray BuildSlotEntryRead(int slot, int target, int channel1, int channel2,
                                       const QByteArray& sync);
  static QByteArray BuildSlotEntryWrite(int slot, const int* data, int target, int channel1,
                                        int channel2, const QByteArray& sync);
  // Registers 0-47, 48-95 and 96-127.
  static QList<QByteArray> BuildBankReadRequests(char bank, int target, int k, int channel1,
                                                 int channel2, const QByteArray& sync);
  // "" for a count outside 1..53.
  static QByteArray BuildBankWriteRequest(char bank, int firstRegister, int target, int k,
                                          int channel1, int channel2, const QByteArray& sync,
                                          int count, const int* data);
  // A node's record (bank B 0-43), its 44 register values copied to `registers`.
  static QByteArray BuildConfigRequest(const NodeConfigRecord& record, int address, int k,
                                       int channel1, int channel2, const QByteArray& sync,
                                       int registers[44]);
  // The gateway's tables (bank B 0-24 and 25-65), 66 register values.
  static QList<QByteArray> BuildConfigRequests(const GatewayConfigRecord& record, int address,
                                               int channel1, int channel2,
                                               const QByteArray& sync, int registers[66]);
  // A "SEND" answer: false unless it holds "[OK]", the RSSI, the frame length
  // (expectedLength -1 = any) and every hex line; `bytes` from `skip` on.
  static bool ParseFrameReply(int expectedLength, const QByteArray& answer, int skip, int& length,
                              int& rssi, QList<int>& bytes);
  static QByteArray ReplyField(const QByteArray& text, const QByteArray& key, int count);
  static QByteArray ReplyLine(const QByteArray& text, int n);

  // --- node and gateway queries (dongle/frmHelperQueries.cpp, dongle/frmHelperNetStatus.cpp) ---
  bool ReadNodeSyncWord(const QString& caption, ProgressView* view, int& sync1, int& sync2,
                        int& sync3);
  bool ReadGatewaySerial(const QString& caption, ProgressView* view, int address, int serial[4],
                         QString& errorText);
  static void MakeSyncWord(int s0, int s1, int s2, int s3, int& sync1, int& sync2, int& sync3);
  bool ReadDeviceInfo(const QString& caption, ProgressView* view, int address, int& info,
                      QString& errorText);
  // The brand code the gateway keeps in its information bank.
  bool ReadGatewayBrandCode(const QString& caption, ProgressView* view, int address, int& code,
                            QString& errorText);
  bool ReadGatewayVersion(const QString& caption, ProgressView* view, int address, int& version,
                          QString& errorText);
  // On success errorText holds the time that was set.
  bool SetGatewayTime(const QString& caption, ProgressView* view, int address, QString& errorText);
  bool ReadNetStatus(const int* payload, int payloadCount, const int* expected, int expectedCount,
                     int sync1, int sync2, int sync3, int channel, int address,
                     QString& errorText, int overrideChannel, unsigned char* out, bool keep);
  bool ReadNetStatus2(const int* payload, int payloadCount, const int* expected,
                      int expectedCount, int sync1, int sync2, int sync3, int channel,
                      int address, QString& errorText, int overrideChannel);

  // --- un-commission, restart, raw requests (dongle/frmHelperNodeOps.cpp) ---
  // address + 1000 = quiet (no error box); restart: + 10000 = pause 1 s first.
  bool UncommissionNode(int type, int s1, int s2, int s3, int channel, int address,
                        const QString& caption, ProgressView* view, QString& errorText);
  bool RestartNodeConfig(int type, int s1, int s2, int s3, int channel, int address,
                         const QString& caption, ProgressView* view, QString& errorText);
  // True only when the register's value was read ("Value: <n>" in valueText).
  bool SendRawFrame(int type, int s1, int s2, int s3, int channel, int address,
                    const QString& caption, ProgressView* view, QString& errorText,
                    QString& valueText, int reg);
  bool SendRawFrameReply(int type, int s1, int s2, int s3, int channel, int address,
                         const QString& caption, ProgressView* view, QString& errorText,
                         QString& replyText, const int* payload, int payloadCount);
  // Register 20h (0..255), or -1; `flag` = bit 7 of register 01h.
  int SendRawSequence(int type, int s1, int s2, int s3, int channel, int address,
                      const QString& caption, ProgressView* view, QString& errorText, bool quiet,
                      bool& flag);

  // --- node information report (dongle/frmHelperNodeInfo.cpp) ---
  // address + 1000 = presence check only (no report).
  bool ReadNodeInfo(int type, int s1, int s2, int s3, int channel, int address,
                    const QString& caption, ProgressView* view, QString& errorText,
                    QString& report, int& rssi);
  static QString NodeInfoReport(int type, const int bankB[128], int rssi);

  // --- node memory banks and registers (dongle/frmHelperBanks.cpp) ---
  // Images hold 128 values, -1 = not read. Verify mode compares with the
  // values the image held on entry.
  bool ReadNodeBankA(int type, int s1, int s2, int s3, int channel, int address,
                     const QString& caption, ProgressView* view, QString& errorText,
                     int bankA[128], int& rssi, bool verify);
  bool WriteNodeBankA(int type, int s1, int s2, int s3, int channel, int address,
                      const QString& caption, ProgressView* view, QString& errorText,
                      const int bankA[128]);
  bool ReadNodeBanksBC(int type, int s1, int s2, int s3, int channel, int address,
                       const QString& caption, ProgressView* view, QString& errorText,
                       int bankB[128], int bankC[128], int& rssi, bool verify);
  bool WriteNodeBanksBC(int type, int s1, int s2, int s3, int channel, int address,
                        const QString& caption, ProgressView* view, QString& errorText,
                        const int bankB[128], const int bankC[128]);
  // Register C2 (the device kind code), or -1.
  int ReadNodeBankC2(int type, int s1, int s2, int s3, int channel, int address,
                     const QString& caption, ProgressView* view, QString& errorText);
  bool ReadNodeBankC(int type, int s1, int s2, int s3, int channel, int address,
                     const QString& caption, ProgressView* view, QString& errorText, int& volume,
                     int& tone);
  // Quiet: no error box; the result is the real one either way.
  bool WriteNodeRegister(int value, int type, int s1, int s2, int s3, int channel, int address,
                         const QString& caption, ProgressView* view, QString& errorText,
                         bool quiet);
  bool WriteNodeConfigRestart(int type, int s1, int s2, int s3, int channel, int address,
                              const QString& caption, ProgressView* view, QString& errorText,
                              bool quiet, int volume, int tone);
  // The sounder's test tone on (stop false) or off.
  bool WriteSounderSettings(int address, bool stop);

  // --- commissioning line monitors (commissioning/frmHelperCommMonitors.cpp) ---
  // A captured frame line into a message (translated) and a progress code;
  // false when the line gives no message. Pre-commissioning codes: 0 done,
  // s slot s configured, -s the gateway configures slot s, -99 a warning.
  // Commissioning codes: 0 done, s the device of slot s sends data, -1 news.
  static bool PreCommissioningMonitor(const QByteArray& line, QString& text, int& code);
  static bool CommissioningMonitor(const QByteArray& line, QString& text, int& code);
  // The node numbers 0..49 of a run of node records, each + " ", in
  // increasing order: "" when a record's flags byte has bit 7 set, "?" for a
  // record that is not hexadecimal.
  static QByteArray NodeListText(const QByteArray& records, int& count);
  // The first two design parents (slot and power index) of the device of a slot.
  static bool ParentsOfSlot(int slot, int& count, int& firstSlot, int& secondSlot,
                            int& firstPower, int& secondPower);
  // Records a reported level on the design link from the father slot to the
  // child slot (gSlotState, gSlotValue); false when the design has no such link.
  static bool RecordLinkLevel(int raw, int qualityClass, int power, int childSlot,
                              int fatherSlot);

  // --- diagnostic request frames (diagnostics/frmHelperDiagFrames.cpp) ---
  // "SEND" of 01h, channel twice, the sync word, wait, count + 3, 11h,
  // address and the payload.
  static QByteArray PayloadFrameText(const int* payload, int count, int address, int channel,
                                     int sync1, int sync2, int sync3, int wait);
  // The groups of the answer's "0X00" hex line (its count first) into values.
  static bool ParseHexReplyBytes(const QByteArray& answer, int values[32]);
  // The diagnostic request (registers 14h, [45h,] 25h and 40h) and the event
  // log request (46h) to the gateway; a cycle count below 1 is sent as 0.
  static QByteArray DiagnosticRequestText(int gatewayAddress, int channel, int sync1, int sync2,
                                          int sync3, int cycles, bool withoutLogSummary);
  static QByteArray GatewayLogRequestText(int gatewayAddress, int channel, int sync1, int sync2,
                                          int sync3, int cycles);

  // --- diagnostic answers (diagnostics/frmHelperDiagDecoders.cpp) ---
  // Fills the table from the gateway's answer lines (slot lines must name
  // the gateway's loop address); false when a line of the answer's own form
  // holds no hex text.
  static bool DecodeNetworkTable(const QByteArray& answer, int gatewayAddress,
                                 NetworkTable& table);
  // The event-log lines of a packet answer, wrapped at LENLEV, into `lines`
  // (at most kMaxPacketLines); incomplete unless the end line confirmed
  // every log line. False when the answer has no log or end line, or one
  // fails its checks.
  static constexpr int kMaxPacketLines = 255;
  static bool DecodePacketReply(const QByteArray& answer, QStringList& lines, bool& incomplete);

  // --- sniffed lines (diagnostics/SniffLine.cpp) ---
  // True for a captured line of more than 64 characters without "CRC" (any
  // case) whose frame is a Resp3 with a right length byte; `kind` then gets
  // the frame's NetStat (0..15), else it is left as it was.
  static bool CheckCapturedCrc(const QByteArray& line, int& kind);

  // --- diagnostic result arrays (diagnostics/frmHelperDiagResults.cpp) ---
  // One device's reported registers against the design and the mesh saved
  // for configuration cfgId (kNoId: nothing is compared): its per-device
  // results (editor/map/MapGlobals.h) and the links it reports. The gateway
  // (device 0) reads only the gateway block and sets its child links.
  void ApplyDeviceDiagnostic(int cfgId, int device, const int registers1to19[19],
                             const int gatewayBlock[46], const int register64[17],
                             const int register36[4], const int registers30to35[6]);

  // --- gateway event log (diagnostics/frmHelperGatewayEvents.cpp, frmHelperGatewayLog.cpp,
  // frmHelperGatewayLogReport.cpp) ---
  // The text of one event; `data` holds the event data bytes (bytes it does
  // not hold read as 0), dataLength how many the record gives.
  static QString DecodeGatewayEvent(int kind, int value, int dataLength, bool useDesign,
                                    bool detail, const QByteArray& data);
  // The design device on a slot, "[Device: #n Address: a]"; "???" for none,
  // "" without useDesign.
  static QString SlotDeviceText(int slot, bool useDesign);
  // Reads the gateway's event log into `image` (diagnostics/GatewayLog.h)
  // through the dongle. True when read to its end, when empty (`empty`) and
  // when the user stopped the walk after the header; `started` then holds
  // the local time the read began. False with the reason in errorText.
  bool ReadGatewayLog(QByteArray& image, QString& errorText, bool& empty, TimeParts& started,
                      ProgressView* view);
  // Writes the image as "gtw_log_<date>.txt" in the user folder, dated
  // `when`; false (and an empty path) when the image's pointers are out of
  // range or the file cannot be written.
  bool GatewayLogReport(const QByteArray& image, QString& path, bool useDesign, bool empty,
                        const TimeParts& started, const QDateTime& when);

  // --- picture recolouring (app/frmHelperPictures.cpp) ---
  // Pixel rules over the small palette and tool pictures; WHITED and ITGDIMG
  // come from the settings.
  static void RecolourRed(QImage& image);            // pure red -> (212, 208, 200)
  static void RecolourGreen(QImage& image);          // pure green -> (212, 208, 200)
  static void RecolourWhite(QImage& image);          // white -> WHITED, greenish -> pure green
  static void RecolourGreenToTheme(QImage& image);   // pure green -> WHITED
  static void SwapGreenWhite(QImage& image);         // green <-> white, then white -> WHITED
  static void RecolourWhiteToYellow(QImage& image);  // white -> yellow

  // --- radio value conversions (app/frmHelperRadioValues.cpp) ---
  // Raw RSSI r = -2 x level in dBm (0..251 valid); quality byte = class in
  // bits 7-6, value (raw level / 4) in bits 5-0, 255 = no value. Texts marked
  // 8-bit hold only digits, "-", "/", "?" and the locale's decimal separator.
  static int QualityClass(int q);
  static int QualityValue(int q);
  static int MakeQuality(int qualityClass, int value);
  static int QualityValueX4(int q);
  static int QualityClassOrZero(int q);
  static QByteArray RssiText(int r);
  // Link attenuation (dB, never below 0) from a raw level and the transmit
  // power in dBm (-1 = the default power level), and back.
  static double RssiToDbm(int r, double power);
  static int DbmToRssi(double attenuation, double power);
  static QByteArray RssiDbmText(int r, double power);
  static QByteArray LevelText(double x);
  static int ClassifyRssi(int r, int cap);
  static QString QualityShortName(int c);
  static QString QualityShortName4(int c);
  static QString QualityName(int c);
  static QString QualityName4(int c);
  static QString LinkQualityName(int r);
  static QByteArray RssiColourCode(int r);
  static QString UnixTimeText(qint64 t);

  // --- format and map-scale helpers (app/frmHelperFormat.cpp) ---
  static double Square(double x);
  static qint64 PowerOfTwo(int n);
  // Map (area-picture) coordinates <-> screen pixels at the zoom position.
  static int MapToScreen(int a);
  static int ScreenToMap(int a);
  static QByteArray Pad2(int v);
  static QByteArray Pad3(int v);
  static QByteArray Pad4(int v);
  static QByteArray BitsText(int v, int bits);
  static QByteArray RegisterByteText(int v);
  // Two upper-case hex digits of a decimal text; *ok false (and "") when the
  // text is no decimal number.
  static QByteArray DecTextToHex2(const QByteArray& text, bool* ok = nullptr);
  // The hexadecimal number at the start of a text (blanks, sign and "0x"
  // accepted); 0 when there is no hexadecimal digit. TryHexToInt tells that
  // case apart and then leaves *value as it was.
  static int HexToInt(const QByteArray& text);
  static bool TryHexToInt(const QByteArray& text, int* value);
  static QString StripFirstChar(const QString& text);
  static QString CharListText(const QString& text, int limit);
  static QString PadLabelValue(const QString& label, const QString& value);
  static QString AddressLabel(int n);
  static QString AddressLabelLong(int n);
  static qint64 UnixNow();

  // --- form styling (app/forms/frmHelperStyle.cpp, forms library) ---
  // The program's colours on a form and, recursively, on what it holds.
  static void StyleForm(QWidget* component);

  // --- project database: open test, mark-modified, field readers (project/frmHelperProject.cpp) ---
  // The readers take the named column (any case) of the current row of
  // gQueryTable; see project/ProjectDb.h for the read and write patterns.
  bool IsProjectOpen() const;
  bool CheckProjectOpen();  // warns "No project database open!" when none is
  void MarkProjectModified();
  int FieldInt(const QString& name) const;  // low 32 bits; NULL reads as 0
  QString FieldBase64Text(const QString& name) const;
  QString FieldDateText(const QString& name) const;
  bool FieldIsNull(const QString& name) const;  // NULL or zero length
  QString FieldFlagText(const QString& name) const;  // "0" empty, else "1"

  // --- project file life cycle (project/frmHelperProjectFile.cpp) ---
  // Errors of files and statements are raised (EProjectFileError,
  // ESQLiteException) for the caller's error box; refusals and questions are
  // shown here.
  bool NewProject(const QString& path);
  bool CheckProjectFile(const QString& path);
  bool OpenProject(const QString& path);  // false: the user kept the open project
  void SaveProject();
  void SaveProjectAs(const QString& path);
  bool CloseProject();  // false: the user cancelled the save question
  QString RecoverLastSession();  // the project to reopen, or ""

  // --- packed channel lists: texts and tests (project/frmHelperChannelLists.cpp) ---
  // Backup channel k-1 of the list for k in 2..6; fallback for any other k.
  static int ChannelListItem(int fallback, int list, int k);
  static bool ChannelListHas(int channel, int list);
  // "3;4;5;6" -> -201859, "5" -> 5; 0 for an empty or invalid text.
  static int ParseChannelList(const QString& text);
  static QString ChannelListText(int list);
  static QString JoinNumbers(const int values[], int count);

  // --- site information and areas (project/frmHelperSite.cpp) ---
  // Record ids come from the hidden id cells of the grids (gridId() in
  // project/ProjectRecords.h); kNoId stands for an empty cell. Writers follow
  // the write pattern of project/ProjectDb.h and warn "No project database
  // open!" without a project; the question asking ones return true when done.
  SiteInfo ReadSiteInfo();
  void SetSiteDetails(const QString& notes);
  // Texts: kKeepText() keeps a column. Picture: "" or kKeepText() keeps,
  // kClearPicture() removes, else a JPEG file's path; temporaryPicture: the
  // file is the caller's own temporary copy and is deleted once stored.
  void EditArea(int areaId, const QString& notes, const QString& surveyors, const QString& name,
                const QString& picture, bool temporaryPicture = false);
  void AddArea(const QString& notes, const QString& surveyors, const QString& name,
               const QString& picture, bool temporaryPicture = false);
  // Inside the caller's transaction; does not mark the project modified.
  void SetAreaPicture(int areaId, const QString& picture, bool temporaryPicture = false);
  bool DeleteArea(int areaId);
  PictureLoad ReadAreaPicture(int areaId);
  // The channel checks of the configuration editor against the selected area.
  bool CountEnergyScanClasses(int areaId, int channel);
  bool CountChannelUse(int areaId, int channel);

  // --- configurations (project/frmHelperConfigurations.cpp, frmHelperDuplicate.cpp) ---
  // Sets `_date` of the configuration to now inside the caller's transaction;
  // false (nothing written) for kNoId.
  bool TouchSelectedConfiguration(int cfgId);
  void AddConfiguration(int areaId, int channel, int backup, int power, int sync1, int sync2,
                        int sync3, const QString& notes, const QString& name);
  // kKeepNumber / kKeepText() keep a column; `_date` always becomes now.
  void EditConfiguration(int cfgId, int channel, int backup, int power, int sync1, int sync2,
                         int sync3, const QString& notes, const QString& name);
  bool DuplicateConfiguration(int areaId, int cfgId);
  bool DeleteConfiguration(int cfgId);
  QList<DeviceTypeCount> CountDevicesByType(int cfgId);

  // --- configuration pictures (project/frmHelperCfgPictures.cpp) ---
  QList<int> LoadConfigurationPictures(int cfgId);
  // Date text and notes, and the picture when withPicture.
  ConfigurationPicture ReadConfigurationPicture(int pictureId, bool withPicture);
  void AddConfigurationPicture(int cfgId, const QString& notes, const QString& path);
  void SetConfigurationPicture(int pictureId, const QString& path);  // inside the caller's transaction
  void EditConfigurationPicture(int pictureId, const QString& notes);
  // pictureId -1: every picture of the configuration.
  bool DeleteConfigurationPictures(int pictureId, int cfgId);

  // --- link-quality survey records and energy scans (project/frmHelperSurveys.cpp) ---
  void AddLinkSurvey(int areaId, const QString& from, const QString& to, int rssi, int quality,
                     const QString& notes, int xPing, int yPing, int xPong, int yPong, int channel,
                     int attenuation);
  void EditLinkSurvey(int recordId, const QString& from, const QString& to, int rssi, int quality,
                      const QString& notes, int xPing, int yPing, int xPong, int yPong,
                      int channel);
  // gridRow: the copied record's row number, named in the copy's notes.
  void CopyLinkSurvey(int recordId, int gridRow);
  bool DeleteLinkSurvey(int recordId);
  void DeleteLinkSurveyById(int recordId);
  void DeleteAreaLinkSurveys(int areaId);
  void DeleteUnmeasuredLinkSurveys(int areaId);
  void AddEnergyScan(int areaId, const QString& location, const int rssi[18], const int quality[18]);
  void EditEnergyScanLocation(int scanId, const QString& location, int x, int y);
  bool DeleteEnergyScan(int scanId);

  // --- diagnostic records (project/frmHelperDiagRecords.cpp) ---
  int AddDiagnostic(int cfgId, const QString& notes, const QString& log);  // the id, or -1
  void SetDiagnosticPicture(int diagId, const QString& picture);
  PictureLoad ReadDiagnosticPicture(int diagId);

  // --- stored diagnostics (diagnostics/frmHelperDiagStatements.cpp) ---
  // The writes warn "No project database open!" without a project; the two
  // deletes ask first and return whether they deleted. A failing statement
  // rolls back and raises.
  void AddDiagnosticDeviceReg(int diagId, int slot, const DeviceRegisterSet& set);
  void UpdateDiagnosticNotes(int diagId, const QString& notes);
  void SetDiagnosticType(int diagId, int type);
  void SetDiagnosticLog(int diagId, const QString& log);
  bool DeleteDiagnostic(int diagId);
  bool DeleteAllDiagnostics(int cfgId);
  // A slot's stored registers (the last row wins); slot 0 fills the 46-value
  // gateway run and leaves `set` at -1. False when no row was read.
  bool LoadDiagnosticDeviceReg(int diagId, int slot, int gatewayRun[46], DeviceRegisterSet& set);
  // Whether the gateway of this sync word (hex texts) may receive the
  // diagnostic mark: not the default word, no zero byte, listed in "gtw.txt"
  // (memgw) when that lists any, and no earlier type-1 record of the word
  // (then `found` is set; it is never cleared here).
  bool FindTypeOneDiagnostic(const QString& sync1, const QString& sync2, const QString& sync3,
                             bool& found);
  // A stored diagnostic back into the result arrays (reset first), as if
  // just measured against configuration cfgId's saved mesh.
  void ReplayStoredDiagnostic(int cfgId, int diagId);

  // --- the DIAGNOSTIC page's records (diagnostics/forms/frmHelperDiagView.cpp, forms library) ---
  // A new record (type 0) of the configuration selected in sgCfgs; diagId
  // gets its id, -1 on failure ("Database error."), and stays as it was when
  // no configuration is selected.
  void CreateDiagnosticRecord(int& diagId);
  // The records of a configuration into sgDiagnostic, then the selected one shown.
  void LoadDiagnostics(int cfgId);
  // The notes, log and stored results of a grid row (nothing while a query
  // result is open or while it runs already).
  void LoadStoredDiagnostic(int row);

  // --- the SITE and AREA SURVEY views (project/forms/frmHelperSiteView.cpp, forms library) ---
  // Fill the main window's fields and grids; without a project they do nothing.
  void ShowSiteInfo();
  void LoadAreas();
  void ShowArea(int row);
  void LoadConfigurations(int areaId);
  void ShowConfiguration(int row);
  void LoadLinkSurveys(int areaId);
  void ShowLinkSurveyNotes(int row);
  void LoadEnergyScans(int areaId);
  // Into an image label; its "tag" property: 1 shown, 0 no picture, -1 unreadable.
  void LoadAreaPicture(int areaId, QLabel* image);

  // --- design model: load and lookups (design/frmHelperDesign.cpp) ---
  // The design edits below work on configuration cfgId, the one selected in
  // sgCfgs (column 8) whose design is loaded; kNoId or no open project: they
  // do nothing. Each writes the database in one transaction that touches the
  // configuration, marks the project modified and reloads the model; a
  // refused edit shows its warning and writes nothing.
  void LoadDesign(int cfgId);
  static int DeviceIndexById(int id);    // -1 none
  static int DeviceSlotById(int id);     // -9999 none
  static int DeviceIndexBySlot(int slot);  // -1 none
  // kind 0: sensors (types 1, 2, 3, 7), 1: the rest; address 160 and above
  // names an R. Indicator at address - 160.
  static int DeviceSlotByLoopAddress(int address, int kind);

  // --- device edits and addressing (design/frmHelperDevices.cpp) ---
  void AddDevice(int cfgId, int type, int x, int y);
  // The loop address a new device of the type gets from the loaded design.
  static int AutoLoopAddress(int type);
  void DeleteDevice(int cfgId, int deviceId);
  void ChangeDeviceType(int cfgId, int deviceId, int oldType, int newType);
  // kKeepNumber / kKeepText() keep a field (orientation goes with info,
  // loop address, position, power and location).
  void EditDevice(int cfgId, int deviceId, const QString& info, int x, int y, int loopAddress,
                  int infoPosition, int power, int download, const QString& location,
                  int orientation);
  void SetDownloadFlags(const int ids[], int count);
  void ClearDownloadFlags(int cfgId);

  // --- link edits and hierarchy rules (design/frmHelperLinks.cpp) ---
  // The link the user draws, after the hierarchy rules (attenuation in dB).
  void AddLink(int cfgId, int fatherId, int childId, int type, double attenuation);
  // The mesh generator's links: no rule, no reload (type -1: reload only).
  void InsertLink(int cfgId, int fatherId, int childId, int type, double attenuation);
  void SetLinkAttenuation(int cfgId, int fatherId, int childId, double attenuation);
  // Both ids 0: every link of the configuration; fatherId negative: none.
  void DeleteLinks(int cfgId, int fatherId, int childId, bool reload, bool clearIndicatorMasters);
  // Every link but those of the R. Indicators.
  void DeleteLinksExceptType(int cfgId);
  // Flags (50 entries, cleared by the caller) every device reachable from
  // the device at `position` along the design's links.
  static void MarkDesignDescendants(int position, bool flags[]);

  // --- walls, floors and metric reference (design/frmHelperBuilding.cpp) ---
  void AddWall(int cfgId, int x1, int y1, int x2, int y2, int type, int attenuation,
               const QString& description);
  void EditWall(int cfgId, int wallId, int type, int attenuation, const QString& description);
  void DeleteWall(int cfgId, int wallId);
  void AddFloor(int cfgId, int x1, int y1, int x2, int y2);
  void EditFloor(int cfgId, int floorId, int number, int attenuation, int height,
                 const QString& info);
  void MoveFloorReference(int cfgId, int floorId, int xref, int yref);
  void DeleteFloor(int cfgId, int floorId);  // asks first
  // length in centimetres; 0 removes the metric reference.
  void SetMetricRuler(int cfgId, int x1, int y1, int x2, int y2, int length);

  // --- design undo (design/frmHelperUndo.cpp) ---
  // One level: the snapshot lives in the *_undo tables of the project file.
  void SaveUndo(int cfgId);
  void Undo(int cfgId);

  // --- address labels and master texts (design/frmHelperAddresses.cpp) ---
  // Masters word of an R. Indicator: device numbers in bits 0-7 and 8-15.
  static void MastersText(int word, QString& masters, QString labels[2], int numbers[2]);
  static int DeviceNumberOfLabel(const QString& label);  // 2..50, -1 none
  static bool ParseLabelList(const QString& text, int& word);

  // --- device type names and status texts (design/frmHelperDeviceStatus.cpp) ---
  static QString DeviceTypeName(int type);
  static QString DeviceTypeShortName(int type);
  // The translated text of a status value reported by a device of that type
  // (mode below 2: the first table, else the second) and its colour.
  static QString DeviceStatusText(int value, int type, int mode, QColor& colour);

  // --- mesh queries and model builders (design/frmHelperMeshQueries.cpp) ---
  // On the validation model (DesignGlobals.h): node n is design device n + 1.
  static int NodeBySlot(int slot);  // -1 none
  static void BuildGatewayModel();
  // Raises EInvalidMesh (design/MeshValidation.h) with the translated reason.
  static void BuildNodeModel(int node);
  // An R. Indicator's parents and masters in slot terms into words[1..4]
  // (set to 255 by the caller), +128 for a device that is not a sensor.
  static bool IndicatorParents(int node, int words[5], bool withKinds);
  // An R. Indicator's primary and secondary parent and its two masters as
  // slots of the design into entries[0..3]; entries without one are kept.
  static void GetParents(int position, int entries[4]);
  // The display order of the design's links: by father, primary first, by child.
  static void SortLinks(int order[], int count);
  // Adds 1 to counts[child] for every path from `node` (-1 the gateway)
  // over the validation model's links; loopFlag when a path runs past 128.
  static void MarkDescendants(int node, int counts[], bool& loopFlag, int counter);

  // --- mesh validation (design/frmHelperMeshValidation.cpp) ---
  // The whole check of the loaded design: true = a valid mesh, its slots
  // numbered and the validation model complete. Lock mode (generator false)
  // explains a refusal in a warning; generator mode is silent and, on
  // success, writes the new slots into gDevSlot.
  bool CheckMasters(bool generatorMode);
  bool ValidateMesh(QString& reason, bool generatorMode);

  // --- configuration lock and saved mesh (project/frmHelperSavedMesh.cpp) ---
  // Marks the configuration locked and saves the validation model of its
  // design (validated just before) as its saved mesh, all in one write; a
  // configuration already locked is left as it is.
  void LockConfiguration(int cfgId);
  // The readers write only the entries named (1..32 and 1..8; 1..2, 1..4 and
  // 1..8); without a saved row every output keeps the caller's value.
  void LoadGatewaySaved(int deviceId, int cfgId, int& nrChild, int& nodesOnNet,
                        int slotChildren[33], int degrees[9]);
  void LoadNodeSaved(int deviceId, int cfgId, int& slot, int& nrParent, int parentSlots[3],
                     int parentDegrees[3], int& nrChild, int childSlots[5], int descendants[9],
                     int& childDegree);

  // --- gateway project copy (project/frmHelperGatewayCopy.cpp) ---
  // The open project reduced to one area and configuration, compacted and
  // zlib-compressed into at most 5088 bytes; false (no message) when it does
  // not fit or anything fails.
  bool BuildGatewayCopy(QByteArray& copy, int areaId, int cfgId, bool keepTexts);
  // Reads the copy stored in the gateway's EEPROM through the dongle; false
  // with the error text ("No project is stored in gateway EEPROM." ...).
  bool ReadGatewayCopy(QByteArray& copy, QString& errorText, ProgressView* view);
  // Inflates a copy into "recovered_" + date stamp + ".qmx" in the user
  // folder; false (and no file) unless the result is a project database.
  bool SaveRecoveredProject(const QByteArray& copy, QString& path);

  // --- floor-plan map: drawing primitives (editor/map/frmHelperMapDraw.cpp) ---
  // Screen coordinates, except DrawMeasureLine (map coordinates). Each sets
  // the canvas's pen, brush and font as it needs and leaves them so.
  void DrawTextLabel(MapCanvas& canvas, int x1, int y1, int x2, int y2, const QColor& penColour,
                     int penWidth, const QString& text, int placement, const QColor& fontColour,
                     int fontSize, bool below) const;
  // style: 0 primary, 1 secondary, +100 plain, -108 master line, -channel a
  // survey record; level/code -3 = no label; number: label of survey records.
  void DrawLink(MapCanvas& canvas, int x1, int y1, int x2, int y2, int style, int level, int code,
                int number) const;
  void DrawWall(MapCanvas& canvas, int x1, int y1, int x2, int y2, int number, int type,
                int attenuation, bool info) const;
  void DrawFloor(MapCanvas& canvas, int x1, int y1, int x2, int y2, int xRef, int yRef,
                 int number, int heightCm, int attenuation, const QString& info) const;
  void DrawMeasureLine(MapCanvas& canvas, int x1, int y1, int x2, int y2,
                       const QString& label) const;

  // --- RSSI charts of the scan graphs (survey/frmHelperCharts.cpp) ---
  // A chart point (x in 0..xMax, y in low..high) as a pixel of a paint box of
  // width x height: the plot spans 12 % to 88 % across and 14 % to 86 % down,
  // ends clamp, and larger values are drawn higher unless `downward`.
  static QPoint ChartPoint(int width, int height, int x, int y, int xMax, int low, int high,
                           bool downward);
  // A point of the raw RSSI scale (gRssiRangeLow..gRssiRangeHigh).
  static QPoint ChartPosition(const QSize& box, int x, int y, int xMax, bool downward);
  // A filled rectangle between two raw-scale chart points; the brush colour is kept.
  void DrawChartBar(MapCanvas& canvas, const QSize& box, const QPoint& from, const QPoint& to,
                    int xMax, bool downward, const QColor& colour) const;
  // A segment between two chart points (raw scale, or dB levels with dbScale)
  // with the canvas's pen style, and its label as DrawTextLabel places it.
  void DrawChartLabel(MapCanvas& canvas, const QSize& box, const QPoint& from, const QPoint& to,
                      int xMax, bool downward, bool dbScale, int penWidth, const QColor& penColour,
                      const QString& text, int fontSize, const QColor& fontColour, int position,
                      bool shift) const;

  // --- floor-plan map: hit tests and snapping (editor/map/frmHelperMapHits.cpp) ---
  // (x, y) is a paint-box point; every tolerance is in screen pixels. The
  // index is written only when the result is true; the lowest index wins.
  // showInfo: "Show devices information" (radius 32 unless smallRadius, else 16).
  static bool HitDevice(int x, int y, bool smallRadius, bool showInfo, int& index);
  static bool HitFloorReference(int x, int y, int& index);
  static bool HitLink(int x, int y, int& index);
  static bool HitWall(int x, int y, int& index);
  static bool HitMetricReference(int x, int y);
  // index: the survey record counted from 0 (its grid row is index + 1).
  static bool HitSurveyLine(int x, int y, const QList<SurveyLine>& lines, int& index);
  // (x, y) in map coordinates, moved onto a wall end or line within 16 screen pixels.
  static bool SnapToWall(int& x, int& y);
  // Map positions, type and device positions of a link; -1 where a device id
  // is not in the design.
  static void LinkEndPoints(int link, int& fatherX, int& fatherY, int& childX, int& childY,
                            int& type, int& father, int& child);

  // --- area picture under the map and map images (editor/frmHelperBrightness.cpp;
  // editor/forms/frmHelperMapPicture.cpp, forms library) ---
  // The picture in place, brighter or darker by the factor, or grey.
  static void AdjustBitmapBrightness(QImage& bitmap, bool grey, double factor);
  // The selected area's picture into the map's image, with the map
  // brightness and grey options when MAPBR is on.
  void ShowAreaPicture();
  // Replaces the label's picture by its transformed copy.
  void AdjustImageBrightness(QLabel* image, bool grey, double factor);
  // The label shows the bitmap as a JPEG picture; a failure leaves it as it was.
  void BitmapToJpegImage(QLabel* image, const QImage& bitmap);
  // The whole map (picture and drawing) as a JPEG file; done is true when it
  // returns. A map larger than 4096 pixels either way raises an exception
  // with an empty message, before anything is shown.
  void SaveMapImage(const QString& fileName, bool& done);

 private:
  TranslationTable m_translations;
};

// The one service module; null before start-up step 3 and after the end.
extern TfrmHelper* frmHelper;

// Translation through the service module; the text unchanged when there is none.
QString Translate(const QString& text);
