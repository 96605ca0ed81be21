/*
 * Shows a Dokument in a print preview dialog and lets the user print it, save it as PDF or, when
 * built from a Liste, save it as RTF. Both constructors end in aufbauen, which sets up a
 * page-sized printer, the toolbar, the page spin box and the preview widget. The preview paints by
 * calling malen through paintRequested, and printing reuses the same malen on the printer chosen
 * in QPrintDialog. The spin box and the preview follow each other, with signal blockers so neither
 * change bounces back. A successful print or save sets m_ausgegeben and emits
 * gedrucktOderGespeichert. The folder of the last save is shared by every preview of the run.
 */
#include "reports/ui/BerichtVorschau.h"

#include "core/AppPaths.h"
#include "core/Files.h"
#include "core/Prompt.h"
#include "reports/Ausgabe.h"
#include "reports/Maler.h"
#include "widgets/Befehl.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace ralivo {

namespace {

// The folder of the last PDF or RTF saved during this run; at first the per-user data folder.
QString& letzterOrdner() {
    // A function-local static is set once, on the first call. pdfSpeichern and rtfSpeichern
    // overwrite it only after a successful write.
    static QString ordner = AppPaths::standard().appPath;
    return ordner;
}

} // namespace

BerichtVorschau::BerichtVorschau(Prompt& prompt, Dokument dokument, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_dokument(std::move(dokument)) {
    aufbauen();
}

// m_dokument is built from the list by listenDokument, and m_liste keeps the list itself, which
// the RTF action and rtfSpeichern need.
BerichtVorschau::BerichtVorschau(Prompt& prompt, const Liste& liste, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_dokument(listenDokument(liste)), m_liste(liste) {
    aufbauen();
}

BerichtVorschau::~BerichtVorschau() = default;

void BerichtVorschau::aufbauen() {
    setWindowTitle(m_dokument.exportName);
    // The printer is owned here because the preview widget and the print and page set-up dialogs
    // only get its raw pointer. With full page and zero margins, painting covers the whole sheet
    // in the document's paper size and orientation.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setFullPage(true);
    m_printer->setPageLayout(QPageLayout(QPageSize(m_dokument.papier), m_dokument.ausrichtung, QMarginsF(),
                                         QPageLayout::Millimeter));
    m_printer->setDocName(m_dokument.exportName);
    m_printer->setCreator(QStringLiteral("Ralivo"));

    auto* leiste = new QToolBar(this);
    // Each action gets an object name, so that aktion(name) can find it later. The lambda captures
    // leiste by reference and is used only inside aufbauen.
    auto neu = [&](const QString& name, const QString& text, auto f) {
        QAction* a = leiste->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, alsBefehl(m_prompt, f));
        return a;
    };
    neu(QStringLiteral("drucken"), QStringLiteral("Drucken"), [this] { drucken(); });
    neu(QStringLiteral("pdf"), QStringLiteral("PDF speichern"), [this] { pdfSpeichern(); });
    // The RTF action exists only for the list constructor, so aktion("rtf") is null for any other
    // document.
    if (m_liste)
        neu(QStringLiteral("rtf"), QStringLiteral("RTF speichern"), [this] { rtfSpeichern(); });
    leiste->addSeparator();
    neu(QStringLiteral("zoomIn"), QStringLiteral("Vergrößern"), [this] { m_vorschau->zoomIn(); });
    neu(QStringLiteral("zoomOut"), QStringLiteral("Verkleinern"), [this] { m_vorschau->zoomOut(); });
    neu(QStringLiteral("seitenbreite"), QStringLiteral("Seitenbreite"), [this] { m_vorschau->fitToWidth(); });
    neu(QStringLiteral("ganzeSeite"), QStringLiteral("Ganze Seite"), [this] { m_vorschau->fitInView(); });
    leiste->addSeparator();
    neu(QStringLiteral("erste"), QStringLiteral("Erste Seite"), [this] { seiteZeigen(1); });
    neu(QStringLiteral("vorige"), QStringLiteral("Vorige Seite"),
        [this] { seiteZeigen(aktuelleSeite() - 1); });
    m_seite = new QSpinBox(leiste);
    m_seite->setObjectName(QStringLiteral("seite"));
    // The range is at least 1, so an empty document still gives a valid spin box; its suffix then
    // reads " von 0".
    m_seite->setRange(1, std::max<int>(1, static_cast<int>(m_dokument.seiten.size())));
    m_seite->setSuffix(QStringLiteral(" von ") + QString::number(m_dokument.seiten.size()));
    leiste->addWidget(m_seite);
    neu(QStringLiteral("naechste"), QStringLiteral("Nächste Seite"),
        [this] { seiteZeigen(aktuelleSeite() + 1); });
    neu(QStringLiteral("letzte"), QStringLiteral("Letzte Seite"),
        [this] { seiteZeigen(static_cast<int>(m_dokument.seiten.size())); });
    leiste->addSeparator();
    neu(QStringLiteral("einrichten"), QStringLiteral("Seite einrichten"), [this] {
        QPageSetupDialog d(m_printer.get(), this);
        // Page set-up changes the printer's layout, and the preview has to be regenerated to show
        // it.
        if (d.exec() == QDialog::Accepted)
            m_vorschau->updatePreview();
    });
    leiste->addSeparator();
    m_suche = new QLineEdit(leiste);
    m_suche->setObjectName(QStringLiteral("suchtext"));
    m_suche->setPlaceholderText(QStringLiteral("Suchtext"));
    m_suche->setMaximumWidth(180);
    leiste->addWidget(m_suche);
    neu(QStringLiteral("suchen"), QStringLiteral("Suchen"), [this] { suchen(); });
    connect(m_suche, &QLineEdit::returnPressed, this, alsBefehl(m_prompt, [this] { suchen(); }));

    m_vorschau = new QPrintPreviewWidget(m_printer.get(), this);
    m_vorschau->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(m_vorschau, &QPrintPreviewWidget::paintRequested, this,
            alsBefehl(m_prompt, [this](QPrinter* p) { malen(p); }));
    connect(m_vorschau, &QPrintPreviewWidget::previewChanged, this, [this] {
        // Without the blocker, setValue would fire valueChanged and set the current page on the
        // preview again from inside its own change signal.
        const QSignalBlocker block(m_seite);
        m_seite->setValue(m_vorschau->currentPage());
    });
    connect(m_seite, &QSpinBox::valueChanged, this, [this](int n) { m_vorschau->setCurrentPage(n); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leiste);
    layout->addWidget(m_vorschau, 1);
    resize(900, 760);
    // This first update makes the widget emit paintRequested, which draws the pages through malen.
    m_vorschau->updatePreview();
}

QAction* BerichtVorschau::aktion(const QString& name) const {
    return findChild<QAction*>(name);
}

int BerichtVorschau::aktuelleSeite() const {
    return m_vorschau->currentPage();
}

void BerichtVorschau::seiteZeigen(int seite) {
    const int n = static_cast<int>(m_dokument.seiten.size());
    // The page is clamped to the document. With 5 pages, 0 becomes 1 and 7 becomes 5; with no
    // pages, every request becomes 1. The spin box then shows the page the preview actually went
    // to.
    m_vorschau->setCurrentPage(std::clamp(seite, 1, std::max(1, n)));
    const QSignalBlocker block(m_seite);
    m_seite->setValue(m_vorschau->currentPage());
}

void BerichtVorschau::malen(QPrinter* printer) {
    QPainter p;
    if (!p.begin(printer))
        return;
    // The target is the whole page in printer device units, and seiteMalen also gets the paper
    // size in millimetres to map page coordinates onto it.
    const QRectF ziel(0, 0, printer->width(), printer->height());
    for (size_t i = 0; i < m_dokument.seiten.size(); ++i) {
        // A new page is started between pages, never before the first, so the output has exactly
        // one sheet per page.
        if (i > 0)
            printer->newPage();
        seiteMalen(p, m_dokument.seiten[i], m_dokument.papierMm(), ziel);
    }
    p.end();
}

void BerichtVorschau::suchen() {
    const QString text = m_suche->text().trimmed();
    if (text.isEmpty())
        return;
    // The current page is passed as 1-based, and the result is a 0-based page index, or negative
    // when nothing was found; hence the +1 below.
    const int treffer = m_dokument.suchen(text, aktuelleSeite()); // from the page after the current one
    if (treffer < 0) {
        m_prompt.info(QStringLiteral("Der Suchtext wurde nicht gefunden!"));
        return;
    }
    seiteZeigen(treffer + 1);
}

void BerichtVorschau::merken() {
    // This runs only after a print or file write that succeeded. Cancelled dialogs return before
    // reaching it.
    m_ausgegeben = true;
    emit gedrucktOderGespeichert();
}

void BerichtVorschau::drucken() {
    QPrintDialog d(m_printer.get(), this);
    if (d.exec() != QDialog::Accepted)
        return;
    // The pages are drawn onto the same printer the user just configured, so page set-up and
    // printer choices carry over.
    malen(m_printer.get());
    merken();
}

void BerichtVorschau::pdfSpeichern() {
    // The proposed file is the export name passed through dateinameGuard, placed in the last save
    // folder.
    const QString pfad = m_prompt.saveFileName(
        QStringLiteral("PDF speichern"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"),
        QDir(letzterOrdner())
            .filePath(Utils::dateinameGuard(m_dokument.exportName) + QStringLiteral(".pdf")));
    // An empty path means the user cancelled the save dialog.
    if (pfad.isEmpty())
        return;
    if (!pdfSchreiben(m_dokument, pfad)) {
        m_prompt.warning(nichtSchreibbar(pfad));
        return;
    }
    // The folder is remembered only after a successful write, so a failed path does not become the
    // next default.
    letzterOrdner() = QFileInfo(pfad).absolutePath();
    merken();
}

void BerichtVorschau::rtfSpeichern() {
    // The method is public and can be called without the toolbar action, so a preview without a
    // list does nothing here.
    if (!m_liste)
        return;
    const QString pfad = m_prompt.saveFileName(
        QStringLiteral("RTF speichern"), QStringLiteral("RTF (*.rtf)"), QStringLiteral("rtf"),
        QDir(letzterOrdner())
            .filePath(Utils::dateinameGuard(m_dokument.exportName) + QStringLiteral(".rtf")));
    if (pfad.isEmpty())
        return;
    if (!rtfSchreiben(*m_liste, pfad)) {
        m_prompt.warning(nichtSchreibbar(pfad));
        return;
    }
    letzterOrdner() = QFileInfo(pfad).absolutePath();
    merken();
}

} // namespace ralivo
