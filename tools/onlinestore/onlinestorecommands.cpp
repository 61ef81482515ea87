#include "onlinestore/onlinestorecommands.h"

#include "bank/console.h"
#include "core/case/hortelprojectinfo.h"
#include "core/cloud/cloudfile.h"
#include "core/cloud/onlinestorefolder.h"

#include <QFileInfo>

namespace {

QString fileLine(const cloudFile& file)
{
    return QStringLiteral("%1  %2  %3  %4 Bytes")
        .arg(file.id)
        .arg(file.humanReadableFileName(), QString::number(file.year), QString::number(file.size));
}

} // namespace

QString OnlineStoreCommands::usage()
{
    return QStringLiteral("fenu-onlinestore account <user>\n"
                          "fenu-onlinestore put <user> <case file> [--name <name>]\n"
                          "fenu-onlinestore list <user>\n");
}

int OnlineStoreCommands::run(const QStringList& arguments)
{
    const QString command = arguments.value(0);
    if (command == QLatin1String("account") && arguments.size() == 2)
        return account(arguments.at(1));
    if (command == QLatin1String("list") && arguments.size() == 2)
        return list(arguments.at(1));
    if (command == QLatin1String("put") && arguments.size() == 3)
        return put(arguments.at(1), arguments.at(2), QString());
    if (command == QLatin1String("put") && arguments.size() == 5 && arguments.at(3) == QLatin1String("--name"))
        return put(arguments.at(1), arguments.at(2), arguments.at(4));
    return wrongUse();
}

int OnlineStoreCommands::wrongUse()
{
    m_console.print(usage());
    return 2;
}

int OnlineStoreCommands::account(const QString& user)
{
    const QString password = m_console.readSecret(QStringLiteral("Neues Passwort: "));
    if (password.isEmpty() || m_console.readSecret(QStringLiteral("Passwort wiederholen: ")) != password) {
        m_console.print(QStringLiteral("Die Passwörter fehlen oder stimmen nicht überein."));
        return 1;
    }
    const CloudResult made = m_store.createAccount(user, password);
    if (!made.error.isOk()) {
        m_console.print(made.error.text());
        return 1;
    }
    m_console.print(QStringLiteral("Konto \"%1\" im Online-Speicher %2 angelegt.").arg(made.account.name, m_store.root()));
    return 0;
}

int OnlineStoreCommands::put(const QString& user, const QString& path, const QString& name)
{
    // The case's kind and year come from its own header.
    const HortelProjectInfo info(path);
    const HortelProjectInfoProgramData* program = info.getProgramInfoPtr();
    const QString taxKind = program ? cloudFile::modiToTaxType(program->programMode) : QString();
    if (!program || !info.valid() || taxKind.isEmpty()) {
        m_console.print(QStringLiteral("%1 ist keine Falldatei, die der Online-Speicher aufnimmt.").arg(path));
        return 1;
    }
    const CloudResult login = m_store.login(user, m_console.readSecret(QStringLiteral("Passwort: ")));
    if (!login.error.isOk()) {
        m_console.print(login.error.text());
        return 1;
    }
    const QString shownName = name.isEmpty() ? QFileInfo(path).completeBaseName() : name;
    const CloudResult created = m_store.createFile(login.account, shownName, taxKind, program->taxYear);
    if (!created.error.isOk()) {
        m_console.print(created.error.text());
        return 1;
    }
    const CloudResult uploaded = m_store.upload(login.account, created.fileId, path);
    if (!uploaded.error.isOk()) {
        m_console.print(uploaded.error.text());
        m_store.remove(login.account, created.fileId);
        return 1;
    }
    m_console.print(QStringLiteral("Fall %1 als \"%2\" (Nummer %3) abgelegt.").arg(path, shownName).arg(created.fileId));
    return 0;
}

int OnlineStoreCommands::list(const QString& user)
{
    const CloudResult login = m_store.login(user, m_console.readSecret(QStringLiteral("Passwort: ")));
    if (!login.error.isOk()) {
        m_console.print(login.error.text());
        return 1;
    }
    const CloudResult listed = m_store.listFiles(login.account);
    if (!listed.error.isOk()) {
        m_console.print(listed.error.text());
        return 1;
    }
    for (const cloudFile& file : listed.files)
        m_console.print(fileLine(file));
    return 0;
}
