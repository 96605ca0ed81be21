/*
 * Keeps view geometry in one QSettings object, created on first use by ansichtSpeicher, under keys
 * of the form Ansicht/name/what. SpaltenBreiten belongs to its table view: it applies the stored
 * column widths after each model reset and stores them again whenever the user resizes a column.
 * teilerMerken does the same for a splitter's state. fensterWiederherstellen and fensterSpeichern
 * read and write size, position and the maximised flag, and aufBildschirm clamps rectangles into a
 * screen's available area. setAnsichtSpeicher can swap the store, and later calls use the new one.
 */
#include "widgets/Ansicht.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <memory>

namespace ralivo {

namespace {
// Null until the default settings are first opened, or after setAnsichtSpeicher with an empty
// name.
std::unique_ptr<QSettings>& speicher() {
    static std::unique_ptr<QSettings> s;
    return s;
}

// For example, name teilnehmer with was spalten gives Ansicht/teilnehmer/spalten.
QString schluessel(const QString& name, const char* was) {
    return QStringLiteral("Ansicht/") + name + QLatin1Char('/') + QLatin1String(was);
}

// Widths of all columns but the stretching last one.
QVariantList breiten(const QHeaderView* kopf) {
    QVariantList out;
    // With 5 columns this stores the widths of columns 0 to 3; the last one is left to stretching.
    for (int i = 0; i + 1 < kopf->count(); ++i)
        out << kopf->sectionSize(i);
    return out;
}

// Keeps the widths of one list: applies them after each fill and stores the user's drags.
class SpaltenBreiten : public QObject {
  public:
    // Parented to the view, so it is deleted with it; modelReset is connected to the model the
    // view has now, so the view needs its model before this is built.
    SpaltenBreiten(QTableView* view, const QString& name) : QObject(view), m_view(view), m_name(name) {
        QHeaderView* kopf = view->horizontalHeader();
        connect(view->model(), &QAbstractItemModel::modelReset, this, &SpaltenBreiten::anwenden);
        connect(kopf, &QHeaderView::sectionResized, this, [this](int spalte, int, int) {
            // The last column follows the view's width; our own sizing is no choice of the user.
            if (m_setzt || spalte + 1 >= m_view->horizontalHeader()->count())
                return;
            // Each drag writes the whole list, so the stored widths always cover every column but
            // the last.
            ansichtSpeicher().setValue(schluessel(m_name, "spalten"), breiten(m_view->horizontalHeader()));
        });
        anwenden();
    }

  private:
    void anwenden() {
        // Marks this sizing as the code's own, so the sectionResized handler does not store it as
        // the user's choice.
        m_setzt = true;
        QHeaderView* kopf = m_view->horizontalHeader();
        const QVariantList gemerkt = ansichtSpeicher().value(schluessel(m_name, "spalten")).toList();
        if (gemerkt.isEmpty()) {
            // Nothing stored yet: fit to contents, and do it again after each reset until the user
            // drags a column.
            m_view->resizeColumnsToContents();
        } else {
            // Extra stored values are ignored and missing ones leave their columns alone; a stored
            // 3 with a minimum section size of 20 becomes 20.
            for (int i = 0; i < gemerkt.size() && i + 1 < kopf->count(); ++i)
                kopf->resizeSection(i, qMax(kopf->minimumSectionSize(), gemerkt[i].toInt()));
        }
        m_setzt = false;
    }

    QTableView* m_view;
    QString m_name;
    bool m_setzt = false;
};
} // namespace

QSettings& ansichtSpeicher() {
    if (!speicher())
        speicher() = std::make_unique<QSettings>(QStringLiteral("korvani"), QStringLiteral("qz50reg"));
    return *speicher();
}

void setAnsichtSpeicher(const QString& iniDatei) {
    // Pending writes of the old store are flushed before it is replaced.
    if (speicher())
        speicher()->sync();
    // An empty name leaves null, so the next ansichtSpeicher call opens the default settings
    // again.
    speicher() = iniDatei.isEmpty() ? nullptr : std::make_unique<QSettings>(iniDatei, QSettings::IniFormat);
}

void spaltenMerken(QTableView* view, const QString& name) {
    view->horizontalHeader()->setStretchLastSection(true);
    // Not lost: the QObject parent, the view, owns it.
    new SpaltenBreiten(view, name);
}

void teilerMerken(QSplitter* teiler, const QString& name) {
    const QByteArray gemerkt = ansichtSpeicher().value(schluessel(name, "teiler")).toByteArray();
    if (!gemerkt.isEmpty())
        teiler->restoreState(gemerkt);
    // The splitter is the context, so the connection ends with it; every move saves the whole
    // state.
    QObject::connect(teiler, &QSplitter::splitterMoved, teiler, [teiler, name] {
        ansichtSpeicher().setValue(schluessel(name, "teiler"), teiler->saveState());
    });
}

bool fensterWiederherstellen(QWidget* fenster, const QString& name, QSize standard) {
    QSettings& s = ansichtSpeicher();
    const QSize gemerkt = s.value(schluessel(name, "groesse")).toSize();
    const QVariant position = s.value(schluessel(name, "position"));
    // The screen comes from the stored position, else from the parent, else from the window
    // itself; a stored point on a screen that is no longer there gives null and falls through.
    QScreen* bildschirm = position.isValid() ? QGuiApplication::screenAt(position.toPoint()) : nullptr;
    if (!bildschirm && fenster->parentWidget())
        bildschirm = fenster->parentWidget()->screen();
    if (!bildschirm)
        bildschirm = fenster->screen();
    const QRect verfuegbar = bildschirm ? bildschirm->availableGeometry() : QRect();
    const QSize groesse = gemerkt.isValid() ? gemerkt : standard;
    // With nothing stored and an invalid standard, size and position stay as they are, and only
    // the maximised flag may apply.
    if (groesse.isValid()) {
        if (fenster->layout())
            fenster->layout()->activate(); // the smallest size the fields need
        QRect r(position.isValid() ? position.toPoint() : verfuegbar.topLeft(),
                groesse.expandedTo(fenster->minimumSize()));
        r = aufBildschirm(r, verfuegbar);
        fenster->resize(r.size());
        // Without a stored position the screen's top-left only served the clamping; the window is
        // resized but not moved.
        if (position.isValid())
            fenster->move(r.topLeft());
    }
    if (s.value(schluessel(name, "maximiert")).toBool())
        fenster->setWindowState(fenster->windowState() | Qt::WindowMaximized);
    // True whenever a size was stored, even if clamping then changed it.
    return gemerkt.isValid();
}

void fensterSpeichern(const QWidget* fenster, const QString& name) {
    QSettings& s = ansichtSpeicher();
    const bool maximiert = fenster->isMaximized();
    // A maximised window keeps the size it had before, for when it is restored.
    const QRect normal = maximiert ? fenster->normalGeometry() : fenster->geometry();
    s.setValue(schluessel(name, "groesse"), normal.size());
    // For a normal window pos() is the frame's top-left, which is what move() in
    // fensterWiederherstellen expects.
    s.setValue(schluessel(name, "position"), maximiert ? normal.topLeft() : fenster->pos());
    s.setValue(schluessel(name, "maximiert"), maximiert);
}

void rahmenAufBildschirm(QWidget* fenster) {
    QScreen* bildschirm = fenster->screen();
    if (!bildschirm || fenster->isMaximized() || fenster->isFullScreen())
        return;
    const QRect rahmen = fenster->frameGeometry();
    const QRect innen = aufBildschirm(rahmen, bildschirm->availableGeometry());
    if (innen != rahmen) {
        // The window shrinks by as much as the frame had to: a 1000-pixel-high frame on an
        // 800-pixel area takes 200 off the window's height.
        fenster->resize(fenster->size() - (rahmen.size() - innen.size()));
        fenster->move(innen.topLeft());
    }
}

QRect aufBildschirm(const QRect& r, const QRect& verfuegbar) {
    // An invalid area, as when no screen was found, leaves r as it is.
    if (!verfuegbar.isValid())
        return r;
    const QSize groesse = r.size().boundedTo(verfuegbar.size());
    // right() is left() plus width minus 1, hence the +1: on an area from 0 to 1919, a 500-wide
    // rect can start no later than 1420.
    const int x = qBound(verfuegbar.left(), r.left(), verfuegbar.right() - groesse.width() + 1);
    const int y = qBound(verfuegbar.top(), r.top(), verfuegbar.bottom() - groesse.height() + 1);
    return {QPoint(x, y), groesse};
}

} // namespace ralivo
