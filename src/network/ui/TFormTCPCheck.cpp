/*
 * Shows each unreachable workstation as a checkable line, all unticked, under three fixed
 * explanatory texts. ausgewaehlt then maps the ticked rows back to their entries.
 */
#include "network/ui/TFormTCPCheck.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ralivo {

TFormTCPCheck::TFormTCPCheck(const QList<Unerreichbar>& unerreichbar, QWidget* parent)
    : QDialog(parent), m_unerreichbar(unerreichbar) {
    setObjectName(QStringLiteral("TFormTCPCheck"));
    setWindowTitle(QStringLiteral("Verbindung zu anderen Clients nicht erfolgreich!"));
    auto* layout = new QVBoxLayout(this);
    for (const char* t :
         {"Folgende IP  mit dem jeweiligen Anwender können nicht erreicht werden! Bitte prüfen Sie "
          "ob das Turnierprogramm auf dem anderen Computer im Netzwerk wirklich nicht läuft! ",
          "Möchten Sie die aufgeführten IP und Anwender in der Datenbank deaktivieren ?",
          "Zu deaktierende User bitte auswählen !"}) {
        auto* l = new QLabel(QString::fromUtf8(t));
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    m_liste = new QListWidget;
    m_liste->setObjectName(QStringLiteral("liste"));
    // Items are added in the order of m_unerreichbar and never resorted, so row i always stands
    // for m_unerreichbar[i].
    for (const Unerreichbar& u : unerreichbar) {
        auto* item = new QListWidgetItem(u.zeile(), m_liste);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(m_liste, 1);
    auto* box = new QDialogButtonBox;
    QPushButton* ok = box->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    // OK is the default button, so Enter accepts the dialog with the current ticks.
    ok->setDefault(true);
    QPushButton* abbrechen = box->addButton(QStringLiteral("A&bbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("abbrechen"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    resize(560, 360);
}

QList<Unerreichbar> TFormTCPCheck::ausgewaehlt() const {
    QList<Unerreichbar> r;
    // Relies on that row order: at(i) pairs each checked row with its entry, and the result keeps
    // list order.
    for (int i = 0; i < m_liste->count(); ++i)
        if (m_liste->item(i)->checkState() == Qt::Checked)
            r << m_unerreichbar.at(i);
    return r;
}

} // namespace ralivo
