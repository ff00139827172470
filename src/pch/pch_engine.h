#pragma once
#include <QtCore>
#include <QtSql>
#include <memory>
#include <optional>
#include <vector>
