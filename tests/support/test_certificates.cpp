/*
 * Runs the certificate script with bash into the temporary folder and marks the set valid only
 * when the script succeeds.
 */
#include "support/test_certificates.h"

#include <QProcess>

TestCertificates::TestCertificates()
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
        {QStringLiteral(QUORVANE_TEST_SUPPORT_DIR "/make_test_certificates.sh"), m_dir.path()});
    // A timeout after sixty seconds, a crash or a nonzero exit leaves the set invalid and keeps
    // the merged output as the error.
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit
        || script.exitCode() != 0) {
        m_error = QString::fromLocal8Bit(script.readAll());
        return;
    }
    m_valid = true;
}
