#pragma once
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Points every place the application reads or writes (data folder, registry
// hive, home, XDG folders) into a fresh temporary folder for one test, and
// restores the previous environment afterwards.
class TempEnvironment {
public:
    TempEnvironment();
    ~TempEnvironment();
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;

    // The temporary root, with trailing "/".
    QString Root() const { return dir_.path() + "/"; }
    QString Home() const { return Root() + "home/"; }
    QString ProgramFolder() const { return Root() + "program/"; }
    QString RegistryFile() const { return Root() + "registry.ini"; }

private:
    QTemporaryDir dir_;
    QList<std::pair<QByteArray, QByteArray>> saved_;
};

// A test fixture holding a TempEnvironment.
class TempEnvironmentTest : public ::testing::Test {
protected:
    TempEnvironment env;
};
