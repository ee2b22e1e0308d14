#pragma once
// Places where a write fails for real: a folder or file that cannot be written, and a small
// filesystem that can be filled up.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

// A folder or file that cannot be written, as another user's folder or a read-only copy leaves
// it: by its permissions, or by the immutable flag for a superuser, whom permissions do not stop.
class NonScrivibile {
public:
    explicit NonScrivibile(const QString& percorso)
        : m_percorso(percorso)
        , m_permessi(QFile::permissions(percorso))
    {
        if (::geteuid() != 0) {
            m_fatto = QFile::setPermissions(percorso,
                QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                    | QFileDevice::ExeGroup);
        } else {
            m_immutabile = QProcess::execute(QStringLiteral("chattr"), { "+i", percorso }) == 0;
            m_fatto = m_immutabile;
        }
    }
    ~NonScrivibile()
    {
        if (m_immutabile) QProcess::execute(QStringLiteral("chattr"), { "-i", m_percorso });
        QFile::setPermissions(m_percorso, m_permessi);
    }
    NonScrivibile(const NonScrivibile&) = delete;
    NonScrivibile& operator=(const NonScrivibile&) = delete;
    bool fatto() const { return m_fatto; }

private:
    QString m_percorso;
    QFileDevice::Permissions m_permessi;
    bool m_fatto = false;
    bool m_immutabile = false;
};

// A small filesystem of its own, mounted on a fresh folder for as long as the object lives: only
// a superuser allowed to mount gets one.
class FileSystemPiccolo {
public:
    explicit FileSystemPiccolo(qint64 byte)
    {
        if (::geteuid() != 0 || !m_cartella.isValid()) return;
        const QByteArray opzioni = "size=" + QByteArray::number(byte);
        m_montato = ::mount("tmpfs", QFile::encodeName(m_cartella.path()).constData(), "tmpfs", 0,
                        opzioni.constData())
            == 0;
    }
    ~FileSystemPiccolo()
    {
        if (m_montato) ::umount2(QFile::encodeName(m_cartella.path()).constData(), MNT_DETACH);
    }
    FileSystemPiccolo(const FileSystemPiccolo&) = delete;
    FileSystemPiccolo& operator=(const FileSystemPiccolo&) = delete;
    bool montato() const { return m_montato; }
    QString cartella() const { return m_cartella.path() + QLatin1Char('/'); }

    // Takes every free byte left.
    void riempi() const
    {
        QFile f(riempitivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray blocco(4096, 'x');
        while (f.write(blocco) == blocco.size()) { }
        while (f.write(blocco.left(1)) == 1) { }
    }
    // Gives back what riempi took.
    void svuota() const { QFile::remove(riempitivo()); }

private:
    QString riempitivo() const { return cartella() + QStringLiteral("riempitivo"); }

    QTemporaryDir m_cartella;
    bool m_montato = false;
};
