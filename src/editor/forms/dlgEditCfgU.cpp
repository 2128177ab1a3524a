/*
 * Edits one configuration: name, notes, main and backup channels, three sync words and the
 * superframe type. SetConfiguration picks one of two layouts through m_vds, normal or five
 * channels, and fills the controls; it has to run before the user works with them. The backup
 * channels exist twice, as text in edtbk and as selections in the lists: edtbkExit carries text to
 * lists, cboBkChannelChange lists to text. OK checks the text form, asks about warnings and only
 * then fills the members that GetConfiguration hands out.
 */
#include "editor/forms/dlgEditCfgU.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "editor/CfgEditorRules.h"
#include "app/UiServices.h"
#include "platform/TextFile.h"
#include "project/ProjectRecords.h"
#include "app/frmHelperChannelList.h"
#include "project/frmHelperChannelLists.h"
#include "project/frmHelperSite.h"

namespace {

constexpr int kNameLength = 64;
constexpr int kNotesLength = 2048;
constexpr int kNormalHeight = 476;
constexpr int kVdsHeight = 582;
constexpr int kChannels = 17;
constexpr int kMaxBackups = 5;

// The tag packs the caption's channels as two decimal digits each, without the leading zero: 1609
// is 16 and 09, 817 is 08 and 17. Five channels still fit a 32-bit int, the largest being
// 1314151617. Caption and tag must be changed together.
struct PairButton {
  const char* caption;
  int tag;
};
// BitBtn1 .. BitBtn8: the normal layout; BitBtn9 .. BitBtn11: five channels.
constexpr PairButton kPairs[11] = {
    {"16-9", 1609},           {"14-7", 1407},           {"12-5", 1205},
    {"10-3", 1003},           {"8-17", 817},            {"6-15", 615},
    {"2-11", 211},            {"4-13", 413},            {"02-03-04-05-06", 203040506},
    {"07-08-09-10-11", 708091011}, {"13-14-15-16-17", 1314151617}};
constexpr int kNormalPairs = 8;

// Channels 1 to 17 stand at positions 0 to 16. Anything else, such as the 0 of an empty slot,
// leaves the list without a selection.
void selectChannel(QComboBox* list, int channel) {
  list->setCurrentIndex(channel >= 1 && channel <= kChannels ? channel - 1 : -1);
}

// The reverse of selectChannel: a list without a selection has index -1 and gives channel 0.
int channelOf(const QComboBox* list) { return list->currentIndex() + 1; }

}  // namespace

TdlgEditCfg::TdlgEditCfg(QWidget* owner) : EditorDialog(owner, QStringLiteral("dlgEditCfg")) {
  buildControls();
  FormCreate();
  // Every channel's line shows without scrolling, in the font the styling
  // gave. A text line is as high as the font's full height, which is more
  // than its line spacing in fonts with a negative leading.
  for (QPlainTextEdit* memo : {Memo1, memFreq}) {
    // Applies the style before the font is read; without it the metrics could belong to the font
    // from before styling.
    memo->ensurePolished();
    const QFontMetricsF metrics(memo->font());
    const int line = qCeil(qMax(metrics.height(), metrics.lineSpacing()));
    const int margins = 2 * qCeil(memo->document()->documentMargin()) + 2 * memo->frameWidth();
    // At least every line; the list reaches down to the channel part's end.
    memo->setMinimumHeight(line * (kChannels + 1) + margins + 4);
  }
}

QComboBox* TdlgEditCfg::syncList(const char* name) {
  auto* list = new QComboBox(this);
  list->setObjectName(QLatin1String(name));
  // An item's position equals its sync value, so SetConfiguration can select by value and
  // btnOkClick can store the index directly. Inserting or sorting items would break both.
  for (int i = 0; i < 256; ++i) list->addItem(SyncItemText(i));
  list->setMaxVisibleItems(16);
  list->setMinimumWidth(64);
  return list;
}

QComboBox* TdlgEditCfg::channelList(const char* name) {
  auto* list = new QComboBox(this);
  list->setObjectName(QLatin1String(name));
  for (int c = 1; c <= kChannels; ++c) list->addItem(QString::number(c));
  list->setMaxVisibleItems(kChannels);
  list->setMinimumWidth(70);
  return list;
}

// Maps a backup slot to its list. Slot 0 is present in both layouts, while slots 1 to 3 sit in
// pnlvdsch, which is hidden in the normal one. Every slot other than 0 to 2 ends at cboch5, so
// callers have to stay within 0 to 3.
QComboBox* TdlgEditCfg::backupList(int slot) const {
  switch (slot) {
    case 0:
      return cboBkChannel;
    case 1:
      return cboch3;
    case 2:
      return cboch4;
    default:
      return cboch5;
  }
}

QWidget* TdlgEditCfg::buildChannels() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  // Takes the member by reference, so the new label is stored in the class as well as named.
  auto label = [this](QLabel*& member, const char* name, const char* text) {
    member = new QLabel(QLatin1String(text), this);
    member->setObjectName(QLatin1String(name));
  };
  label(lblch1, "lblch1", "Channel:");
  label(lblch2, "lblch2", "Backup Channel:");
  cboChannel = channelList("cboChannel");
  cboBkChannel = channelList("cboBkChannel");
  edtbk = new QLineEdit(this);
  edtbk->setObjectName(QStringLiteral("edtbk"));
  edtbk->setMaxLength(64);
  // The filter reports focus changes to eventFilter, which remembers the text on entry and parses
  // it on exit.
  edtbk->installEventFilter(this);
  grid->addWidget(lblch1, 0, 0);
  grid->addWidget(cboChannel, 0, 1);
  grid->addWidget(lblch2, 1, 0);
  grid->addWidget(cboBkChannel, 1, 1);
  grid->addWidget(edtbk, 1, 2);

  pnlvdsch = new QWidget(this);
  pnlvdsch->setObjectName(QStringLiteral("pnlvdsch"));
  auto* vds = new QGridLayout(pnlvdsch);
  vds->setContentsMargins(0, 0, 0, 0);
  vds->setHorizontalSpacing(8);
  label(lblch3, "lblch3", "Channel #3");
  label(lblch4, "lblch4", "Channel #4");
  label(lblch5, "lblch5", "Channel #5");
  cboch3 = channelList("cboch3");
  cboch4 = channelList("cboch4");
  cboch5 = channelList("cboch5");
  QLabel* const labels[3] = {lblch3, lblch4, lblch5};
  QComboBox* const lists[3] = {cboch3, cboch4, cboch5};
  for (int i = 0; i < 3; ++i) {
    vds->addWidget(labels[i], i, 0);
    vds->addWidget(lists[i], i, 1);
  }
  vds->setColumnStretch(2, 1);
  // The three extra channels share one panel, so SetConfiguration switches them with a single
  // call.
  grid->addWidget(pnlvdsch, 2, 0, 1, 3);

  auto* syncLabel = new QLabel(QStringLiteral("Sync word:"), this);
  cboSync1 = syncList("cboSync1");
  cboSync2 = syncList("cboSync2");
  cboSync3 = syncList("cboSync3");
  auto* sync = new QHBoxLayout;
  sync->setSpacing(6);
  // Holds the addresses of the members, so that the loop can set edts1 to edts3 themselves and not
  // copies.
  QLineEdit** covers[3] = {&edts1, &edts2, &edts3};
  QComboBox* const syncs[3] = {cboSync1, cboSync2, cboSync3};
  for (int i = 0; i < 3; ++i) {
    // The cover edit stands in the list's place when the sync word may not
    // be edited.
    auto* cell = new QGridLayout;
    cell->setContentsMargins(0, 0, 0, 0);
    auto* cover = new QLineEdit(this);
    cover->setObjectName(QStringLiteral("edts%1").arg(i + 1));
    cover->setReadOnly(true);
    cover->setEnabled(false);
    cover->setVisible(false);
    cover->setMinimumWidth(64);
    *covers[i] = cover;
    cell->addWidget(syncs[i], 0, 0);
    cell->addWidget(cover, 0, 0);
    sync->addLayout(cell);
  }
  sync->addStretch(1);
  grid->addWidget(syncLabel, 3, 0);
  grid->addLayout(sync, 3, 1, 1, 2);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* superframe = new QHBoxLayout(Panel1);
  superframe->setContentsMargins(0, 0, 0, 0);
  Label1 = new QLabel(QStringLiteral("Superframe type:"), Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  cboSuperframeType = new QComboBox(Panel1);
  cboSuperframeType->setObjectName(QStringLiteral("cboSuperframeType"));
  cboSuperframeType->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  superframe->addWidget(Label1);
  superframe->addWidget(cboSuperframeType);
  superframe->addStretch(1);
  // Stays hidden until SetConfiguration shows it for a user level above 0.
  Panel1->setVisible(false);
  grid->addWidget(Panel1, 4, 0, 1, 3);
  grid->setColumnStretch(2, 1);
  return box;
}

QWidget* TdlgEditCfg::buildPairs() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  lblTypical = new QLabel(QStringLiteral("Typical RF Channel Configuration"), this);
  lblTypical->setObjectName(QStringLiteral("lblTypical"));
  layout->addWidget(lblTypical);
  pnlnotvdsdef = new QWidget(this);
  pnlnotvdsdef->setObjectName(QStringLiteral("pnlnotvdsdef"));
  auto* normal = new QGridLayout(pnlnotvdsdef);
  normal->setContentsMargins(0, 0, 0, 0);
  pnlvdsdef = new QWidget(this);
  pnlvdsdef->setObjectName(QStringLiteral("pnlvdsdef"));
  auto* vds = new QHBoxLayout(pnlvdsdef);
  vds->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 11; ++i) {
    auto* button = new QPushButton(QLatin1String(kPairs[i].caption), this);
    button->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    setTag(button, kPairs[i].tag);
    // One handler serves all eleven buttons; the captured button tells it which tag to decode.
    connect(button, &QPushButton::clicked, this, [this, button] { BitBtn1Click(button); });
    BitBtn[i] = button;
    // The first eight buttons fill rows of four, so index 5 lands in row 1, column 1. The last
    // three go side by side into the five-channel panel.
    if (i < kNormalPairs)
      normal->addWidget(button, i / 4, i % 4);
    else
      vds->addWidget(button);
  }
  layout->addWidget(pnlnotvdsdef);
  layout->addWidget(pnlvdsdef);
  return box;
}

void TdlgEditCfg::buildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(8);
  auto* top = new QGridLayout;
  top->setHorizontalSpacing(8);
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMaxLength(kNameLength);
  memDetails = new QPlainTextEdit(this);
  memDetails->setObjectName(QStringLiteral("memDetails"));
  // The notes take the height the channel part leaves: no empty band in
  // either layout.
  memDetails->setMinimumHeight(84);
  inputMemo(memDetails, kNotesLength);
  auto* nameLabel = new QLabel(QStringLiteral("Name:"), this);
  auto* notesLabel = new QLabel(QStringLiteral("Notes:"), this);
  notesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  top->addWidget(nameLabel, 0, 0);
  top->addWidget(edtName, 0, 1);
  top->addWidget(notesLabel, 1, 0);
  top->addWidget(memDetails, 1, 1);
  top->setRowStretch(1, 1);

  // Name, notes and channels on the left, the frequency list on the right
  // from the top: the notes take whatever height the rest leaves.
  auto* middle = new QHBoxLayout;
  middle->setSpacing(16);
  auto* left = new QVBoxLayout;
  left->addLayout(top, 1);
  left->addWidget(buildChannels());
  left->addSpacing(6);
  left->addWidget(buildPairs());
  middle->addLayout(left, 1);

  auto* freq = new QVBoxLayout;
  freq->setSpacing(2);
  freq->addWidget(new QLabel(QStringLiteral("Frequencies (MHz)"), this));
  auto* memos = new QHBoxLayout;
  memos->setSpacing(0);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  memFreq = new QPlainTextEdit(this);
  memFreq->setObjectName(QStringLiteral("memFreq"));
  QStringList numbers;
  // Starts at 0, so the numbers take 18 lines. They label the lines of memFreq beside them, which
  // is why both memos get the same wrapping, scroll bar and height settings.
  for (int c = 0; c <= kChannels; ++c) numbers.append(QString::number(c));
  Memo1->setPlainText(numbers.join(u'\n'));
  for (QPlainTextEdit* memo : {Memo1, memFreq}) {
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFocusPolicy(Qt::NoFocus);
  }
  Memo1->setFixedWidth(36);
  memFreq->setFixedWidth(90);
  memos->addWidget(Memo1);
  memos->addWidget(memFreq);
  freq->addLayout(memos, 1);
  middle->addLayout(freq);
  layout->addLayout(middle, 1);
  layout->addLayout(buttonRow());

  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  // activated comes from a choice by the user, not from setCurrentIndex. Filling the lists in
  // edtbkExit therefore does not write back into edtbk, and BitBtn1Click has to call the handler
  // itself.
  for (QComboBox* list : {cboBkChannel, cboch3, cboch4, cboch5})
    connect(list, &QComboBox::activated, this, [this] { cboBkChannelChange(); });
  resize(640, kNormalHeight);
}

int TdlgEditCfg::mainChannel() const { return channelOf(cboChannel); }

// The id comes from the current row of the main window's area grid, so it follows the selection
// there. Without a main window it is kNoId.
int TdlgEditCfg::selectedAreaId() const {
  if (!frmMain) return kNoId;
  return gridId(frmMain->sgAreas->cell(0, frmMain->sgAreas->row()));
}

void TdlgEditCfg::SetConfiguration(bool isNew, int channel, int backup, int powerWord, int sync1,
                                   int sync2, int sync3, const QString& notes, const QString& name,
                                   bool readOnly, bool lockMode) {
  m_readOnly = readOnly;
  // Must be set before any channel is filled in, because BitBtn1Click and cboBkChannelChange both
  // read m_vds.
  m_vds = UseVdsLayout(cfgVDSVER, channel, backup);
  int height = kNormalHeight;
  if (m_vds) {
    QLabel* const labels[5] = {lblch1, lblch2, lblch3, lblch4, lblch5};
    for (int i = 0; i < 5; ++i)
      labels[i]->setText(Translate(QStringLiteral("Channel")) + QStringLiteral(" #%1").arg(i + 1));
    height = kVdsHeight;
  }
  pnlvdsch->setVisible(m_vds);
  pnlvdsdef->setVisible(m_vds);
  pnlnotvdsdef->setVisible(!m_vds);
  // A new configuration starts from the first preset of its layout: "02-03-04-05-06" with five
  // channels, "16-9" otherwise. The channel and backup arguments then serve only to choose the
  // layout.
  if (isNew) BitBtn1Click(m_vds ? BitBtn[8] : BitBtn[0]);
  edtbk->setVisible(cfgUSRLVL != 0);
  if (!isNew) {
    // The main channel comes first because edtbkExit fills empty backup slots with it. The null
    // sender tells edtbkExit to carry on with the main channel if the stored list does not parse.
    selectChannel(cboChannel, channel);
    edtbk->setText(ChannelListText(backup));
    edtbkExit(nullptr);
  }
  if (isNew)
    setWindowTitle(Translate(QStringLiteral("Create a new configuration")));
  else if (lockMode) {
    setWindowTitle(Translate(QStringLiteral("Lock configuration")));
    btnOk->setText(Translate(QStringLiteral("LOCK")));
  } else {
    setWindowTitle(Translate(QStringLiteral("Edit selected configuration")));
  }
  if (frmMain) memFreq->setPlainText(frmMain->memFreq->toPlainText());
  memDetails->setPlainText(notes);
  edtName->setText(name);
  const int sync[3] = {sync1, sync2, sync3};
  QComboBox* const syncs[3] = {cboSync1, cboSync2, cboSync3};
  // A value outside 0 to 255 leaves the list unselected, and its index is then -1.
  for (int i = 0; i < 3; ++i) syncs[i]->setCurrentIndex(sync[i] >= 0 && sync[i] <= 255 ? sync[i] : -1);
  cboSuperframeType->setCurrentIndex(SuperframeOf(powerWord) - 1);
  // The power index has no control here. It is kept aside so that btnOkClick can join it with the
  // chosen superframe type into a new power word.
  m_powerIndex = PowerIndexOf(powerWord);
  // At user level 0 without cfgFREESYNC the sync words are shown but cannot be changed. The covers
  // take the text of the lists, which are hidden but keep their selections, and btnOkClick still
  // reads the sync words from them.
  if (cfgUSRLVL == 0 && !cfgFREESYNC) {
    QLineEdit* const covers[3] = {edts1, edts2, edts3};
    for (int i = 0; i < 3; ++i) {
      syncs[i]->setEnabled(false);
      covers[i]->setText(syncs[i]->currentText());
      QPalette pal = covers[i]->palette();
      // An empty cover gets the button colour as its background. All three colour groups are set
      // so that the look does not depend on whether the window is active.
      if (covers[i]->text().isEmpty())
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
          pal.setColor(g, QPalette::Base, pal.color(g, QPalette::Button));
      covers[i]->setPalette(pal);
      covers[i]->setVisible(true);
      syncs[i]->setVisible(false);
    }
  }
  Panel1->setVisible(cfgUSRLVL > 0);
  // Locks the channel, sync and superframe controls only; name, notes and OK stay usable.
  if (readOnly) {
    for (QWidget* w : std::initializer_list<QWidget*>{cboSync1, cboSync2, cboSync3, cboChannel,
                                                      cboBkChannel, cboch3, cboch4, cboch5,
                                                      cboSuperframeType, edtbk})
      w->setEnabled(false);
    for (QPushButton* b : BitBtn) b->setEnabled(false);
  }
  // The layout's fixed height is a lower limit: larger fonts can make the controls need more, and
  // then the minimum size hint wins.
  resize(width(), qMax(height, minimumSizeHint().height()));
}

void TdlgEditCfg::BitBtn1Click(QObject* sender) {
  const ChannelPair pair = DecodePairTag(tagOf(sender), m_vds);
  selectChannel(cboChannel, pair.main);
  // Sets as many lists as the tag has backups and leaves the others alone. The call after the loop
  // then rebuilds the text, which is what OK parses.
  for (int slot = 0; slot < pair.backupCount; ++slot)
    selectChannel(backupList(slot), pair.backups[slot]);
  cboBkChannelChange();
}

// The tooltip doubles as storage: it holds the text from before editing, which edtbkExit puts back
// when the new text is invalid.
void TdlgEditCfg::edtbkEnter() { edtbk->setToolTip(edtbk->text()); }

void TdlgEditCfg::edtbkExit(QObject* sender) {
  int list = ParseChannelList(edtbk->text());
  // A result of 0 means the text is no channel list. On leaving the field, the old text returns
  // and the lists keep their selections. With a null sender there may be no earlier selection, so
  // the main channel serves as the list.
  if (list == 0) {
    ShowWarning(QStringLiteral("Invalid channels value!"));
    edtbk->setText(edtbk->toolTip());
    if (sender) return;
    list = mainChannel();
  }
  int count = 0;
  int slots[kMaxBackups] = {0, 0, 0, 0, 0};
  UnpackChannelList(list, count, slots);
  // Empty slots repeat the main channel: with main channel 5, slots 7, 0, 0, 0, 0 become 7, 5, 5,
  // 5, 5. In read-only mode they stay 0, and their lists show nothing.
  if (!m_readOnly)
    for (int& slot : slots)
      if (slot == 0) slot = mainChannel();
  // Only four of the five slots have a list; the fifth is not shown.
  for (int s = 0; s < 4; ++s) selectChannel(backupList(s), slots[s]);
}

// Replaces the whole text with the selections, four channels or one depending on the layout. A
// list without a selection counts as 0.
void TdlgEditCfg::cboBkChannelChange() {
  if (m_vds) {
    int channels[4];
    for (int s = 0; s < 4; ++s) channels[s] = channelOf(backupList(s));
    edtbk->setText(JoinNumbers(channels, 4));
  } else {
    edtbk->setText(QString::number(channelOf(cboBkChannel)));
  }
}

void TdlgEditCfg::btnOkClick() {
  CfgEditorEntry entry;
  entry.syncPositions[0] = cboSync1->currentIndex();
  entry.syncPositions[1] = cboSync2->currentIndex();
  entry.syncPositions[2] = cboSync3->currentIndex();
  entry.name = edtName->text();
  entry.backupText = edtbk->text();
  entry.mainChannel = mainChannel();
  entry.vdsLayout = m_vds;
  // The rules see the raw entry, with -1 for a sync list that has no selection. A non-empty answer
  // ends the attempt before anything is stored.
  const QString refusal = CfgEditorRefusal(entry);
  if (!refusal.isEmpty()) {
    ShowWarning(refusal);
    return;
  }
  // The trimmed name goes back into the field, from where it is taken further down.
  edtName->setText(edtName->text().trimmed());
  const int backup = ParseChannelList(edtbk->text());
  const int area = selectedAreaId();
  // The two callbacks let the rules ask for counts per channel, and both are tied to the area
  // selected when OK was pressed.
  const QString warnings = CfgEditorWarnings(
      mainChannel(), backup, m_vds,
      [area](int c) { return CountEnergyScanClasses(area, c); },
      [area](int c) { return CountChannelUse(area, c); });
  // Without warnings the question is skipped. Any answer but mrYes goes back to the dialog with
  // the results of an earlier OK untouched.
  if (!warnings.isEmpty() &&
      AskYesNo(warnings + kBlankLine +
                          Translate(QStringLiteral("Do you want to continue?"))) != mrYes)
    return;
  m_backup = backup;
  m_notes = memDetails->toPlainText();
  m_name = edtName->text();
  m_channel = mainChannel();
  m_sync[0] = cboSync1->currentIndex();
  m_sync[1] = cboSync2->currentIndex();
  m_sync[2] = cboSync3->currentIndex();
  // List positions 0 to 2 stand for types 1 to 3, the reverse of the subtraction in
  // SetConfiguration.
  m_powerWord = MakePowerWord(cboSuperframeType->currentIndex() + 1, m_powerIndex);
  acceptInput();
}

// Gives the members that btnOkClick stored, not the present state of the controls, so it is meant
// to be called after the dialog was accepted.
void TdlgEditCfg::GetConfiguration(int& channel, int& backup, int& powerWord, int& sync1,
                                   int& sync2, int& sync3, QString& notes, QString& name) const {
  channel = m_channel;
  backup = m_backup;
  powerWord = m_powerWord;
  sync1 = m_sync[0];
  sync2 = m_sync[1];
  sync3 = m_sync[2];
  notes = m_notes;
  name = m_name;
}

bool TdlgEditCfg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtbk) {
    if (event->type() == QEvent::FocusIn) edtbkEnter();
    // A disabled field, as in read-only mode, is not parsed when it loses the focus, so no warning
    // can come from it. Passing edtbk as sender marks this as the user's own exit.
    if (event->type() == QEvent::FocusOut && edtbk->isEnabled()) edtbkExit(edtbk);
  }
  return EditorDialog::eventFilter(watched, event);
}
