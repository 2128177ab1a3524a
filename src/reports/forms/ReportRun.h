#pragma once
#include <QString>

#include <functional>

class ProgressView;
class TfrmMain;
struct ReportSiteFields;
class TfrmReportHelper;

// What every report run of the main window puts back however it ends: the
// report flag gReportRunning (set for the run's length), the controls the
// run switched off (switched on again; none when `controls` is empty) and
// the progress display.
class ReportRunGuard {
 public:
  ReportRunGuard(std::function<void(bool)> controls, ProgressView* view);
  ~ReportRunGuard();
  ReportRunGuard(const ReportRunGuard&) = delete;
  ReportRunGuard& operator=(const ReportRunGuard&) = delete;

 private:
  std::function<void(bool)> m_controls;
  ProgressView* m_view;
};

// The main window's two reports; each words its memory warning its own way.
enum class ReportKind { Configuration, Diagnostic };

// The warning of a preview that could not show the report whole.
QString ReportMemoryWarning(ReportKind kind);

// Shows the prepared report's preview; a preview that could not show it whole
// gives the report's memory warning.
void ShowReportPreview(TfrmReportHelper& rep, ReportKind kind);

// Reads the SITE tab's fields both reports print.
void ReadReportSiteFields(const TfrmMain& w, ReportSiteFields& fields);
