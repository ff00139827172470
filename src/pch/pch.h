#pragma once
#include <QtCore>
#include <QtSql>
#include <QtWidgets>
#include <memory>
#include <optional>
#include <vector>
