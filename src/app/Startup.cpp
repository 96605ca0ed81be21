/*
 * Finds, creates and opens the tournament database at start. ensureUserFolder sets up a first-time
 * user folder. DBConnect then resolves the registered path and, when a local file is missing, lets
 * the user create one with NeueDatenbank or pick one. It checks that the folder can be written,
 * parses the path into a descriptor and opens it. m_dbpath holds the path being worked on and ends
 * as the descriptor's display form, which dbpath returns.
 */
#include "app/Startup.h"

#include "centraldata/Standardsysteme.h"
#include "core/Prompt.h"
#include "core/Settings.h"
#include "db/Db.h"
#include "db/DbCheck.h"
#include "db/Template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ralivo {

void Startup::ensureUserFolder() {
    // Only on a first start: an existing data folder is left alone.
    if (QFileInfo::exists(m_paths.appPath))
        return;
    QDir().mkpath(m_paths.databaseDir());
    // Without a template the folder stays empty, and DBConnect later asks what to do.
    if (QFileInfo::exists(m_paths.templateDb()))
        QFile::copy(m_paths.templateDb(), m_paths.defaultDb());
}

QString Startup::registeredPath() const {
    const QString reg = m_settings.dbpath();
    // For example, "no" or "   " both mean the default database.
    if (reg == QLatin1String("no") || reg.trimmed().isEmpty())
        return m_paths.defaultDb();
    return reg;
}

// Probes by creating a file and removing it. An existing qzdummy.dat is overwritten, and failing
// either step gives false.
bool Startup::IsDirWritable(const QString& folder) {
    const QString probe = QDir(folder).filePath(QStringLiteral("qzdummy.dat"));
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.close();
    return f.remove();
}

Startup::Outcome Startup::DBConnect(Db& db) {
    // Closed first, so a reconnect after a database switch starts with no open connection.
    db.close();
    // A password typed into a postgresql:// path before it was kept out of the settings.
    const QString registered = m_settings.dbpath();
    if (Settings::withoutPassword(registered) != registered)
        m_settings.setDbpath(registered);
    m_dbpath = registeredPath();
    // A URL is a server database: the file existence and folder checks below are skipped for it.
    const bool remote = DbDescriptor::looksLikeUrl(m_dbpath);

    if (!remote && !QFileInfo::exists(m_dbpath)) {
        const QString crlf = QStringLiteral("\r\n");
        const auto a = m_prompt.yesNoCancel(
            QStringLiteral("Es ist keine Turnier-Datenbank im Verzeichnis ") + crlf + crlf + m_dbpath + crlf +
            crlf +
            QStringLiteral("vorhanden. Soll eine neue Datenbank (JA) erstellt oder "
                           "eine vorhandene Turnier-Datenbank ausgewählt (NEIN) werden?"));
        // Yes creates a database, No opens a file dialog, and anything else ends the start.
        if (a == Prompt::Answer::Yes) {
            if (!NeueDatenbank(2))
                return Outcome::Abort;
        } else if (a == Prompt::Answer::No) {
            const QString chosen =
                m_prompt.openFileName(QStringLiteral("Turnier-Datenbank auswählen"),
                                      QStringLiteral("Turnier-Datenbank (*.sqlite)"), m_paths.appPath);
            if (chosen.isEmpty())
                return Outcome::Abort;
            m_settings.setDbpath(chosen);
            // Recomputed from the stored setting, so the chosen file is used the same way as a
            // registered one.
            m_dbpath = registeredPath();
        } else {
            return Outcome::Abort;
        }
    }

    // Writing must work in the database's folder, not just on the file, because SQLite creates its
    // journal files next to the database.
    if (!remote && !IsDirWritable(QFileInfo(m_dbpath).absolutePath())) {
        const QString crlf = QStringLiteral("\r\n");
        m_prompt.warning(QStringLiteral("Bitte überprüfen Sie, ob Sie schreibende Rechte im Verzeichnis ") +
                         crlf + crlf + m_dbpath + crlf + crlf +
                         QStringLiteral("haben. Diese sind unbedingt notwendig zum Betrieb der Anwendung!"));
        return Outcome::Abort;
    }

    const auto descriptor = DbDescriptor::parse(m_dbpath);
    if (!descriptor) {
        m_prompt.error(QStringLiteral("Die Datenbankadresse ist ungültig: ") + m_dbpath);
        return Outcome::Abort;
    }
    // From here on the display form is what dbpath() returns.
    m_dbpath = descriptor->display();
    try {
        openExistingDatabase(db, *descriptor);
    } catch (const DbFileError& e) {
        m_prompt.error(e.message());
        return Outcome::Abort;
    } catch (const DbError& e) {
        m_prompt.error(
            QStringLiteral("Die Turnier-Datenbank „%1“ kann nicht geöffnet werden:\n").arg(m_dbpath) +
            e.message());
        return Outcome::Abort;
    }
    return Outcome::Connected;
}

bool Startup::NeueDatenbank(int mode) {
    Q_UNUSED(mode); // the menu caller reconnects itself
    const QString path = m_prompt.saveFileName(
        QStringLiteral("Neue Turnierdatenbank"), QStringLiteral("Turnier-Datenbank (*.sqlite)"),
        QStringLiteral("sqlite"), m_paths.appPath + QStringLiteral("rlv40db.sqlite"));
    if (path.isEmpty())
        return false;
    // A missing template gives false without a message.
    if (!QFileInfo::exists(m_paths.templateDb()))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    // The certificate template goes beside the new database. The old file is removed first because
    // QFile::copy does not overwrite.
    if (QFileInfo::exists(m_paths.templateUrk())) {
        const QString target = QDir(folder).filePath(QStringLiteral("qz_urk.xml"));
        QFile::remove(target);
        QFile::copy(m_paths.templateUrk(), target);
    }
    try {
        // Standardsysteme::anlegen is passed as the function that fills the new database.
        Template::createDatabase(DbDescriptor::sqlite(path), m_paths.templateDb(), &Standardsysteme::anlegen);
    } catch (const DbError& e) {
        m_prompt.error(e.message());
        return false;
    }
    // Stored as an absolute path. DBConnect then continues with it through the write check and
    // parsing.
    const QString full = QFileInfo(path).absoluteFilePath();
    m_settings.setDbpath(full);
    m_dbpath = full;
    return true;
}

} // namespace ralivo
