#pragma once

#include <QString>
#include <QTemporaryDir>

// A test CA and server certificates, made afresh for this test run by
// make_test_certificates.sh (openssl). Nothing private is kept in the repository.
class TestCertificates
{
public:
    TestCertificates();
    bool IsValid() const { return m_valid; }
    QString Error() const { return m_error; }

    // The CA the client trusts in tests.
    QString CaFile() const { return Path("ca.pem"); }
    // Certificate and key files of one kind: "good", "expired", "wronghost", "stranger".
    QString Certificate(const QString& kind) const { return Path(kind + ".pem"); }
    QString Key(const QString& kind) const { return Path(kind + ".key"); }

private:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    bool m_valid = false;
    QString m_error;
};
