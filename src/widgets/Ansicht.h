#pragma once

#include <QString>

class QSettings;
class QSplitter;
class QTableView;
class QWidget;

namespace ralivo {

// Sizes the user gave windows, list columns and dividers, kept between runs in the user's
// settings (group "Ansicht"), or in an INI file when one is set (tests, portable use).
QSettings& ansichtSpeicher();
// An empty name goes back to the user's settings.
void setAnsichtSpeicher(const QString& iniDatei);

// Column widths of a list under `name`: the widths the user dragged come back in every
// later window; until there are some, the columns fit their contents and header each time
// the list is filled. The last column always stretches to the view's edge.
void spaltenMerken(QTableView* view, const QString& name);
// Divider positions of a splitter under `name`, restored now when stored.
void teilerMerken(QSplitter* teiler, const QString& name);
// Window size and position under `name`: restored now (kept on the visible screen) when
// stored; true then. The caller stores it with fensterSpeichern when the window closes.
bool fensterWiederherstellen(QWidget* fenster, const QString& name);
void fensterSpeichern(const QWidget* fenster, const QString& name);

} // namespace ralivo
