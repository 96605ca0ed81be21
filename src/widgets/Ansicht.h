#pragma once

#include <QRect>
#include <QSize>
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
// Window size and position under `name`: the kept ones come back when there are (true
// then), else the window takes `standard` when that is valid; either way no larger than the
// available area of its screen. The caller stores them with fensterSpeichern on closing.
bool fensterWiederherstellen(QWidget* fenster, const QString& name, QSize standard = {});
void fensterSpeichern(const QWidget* fenster, const QString& name);
// Once shown, the frame is known: the whole window, frame included, is moved and shrunk
// onto the available area of its screen.
void rahmenAufBildschirm(QWidget* fenster);
// r moved and shrunk so that it lies inside the available area.
QRect aufBildschirm(const QRect& r, const QRect& verfuegbar);

} // namespace ralivo
