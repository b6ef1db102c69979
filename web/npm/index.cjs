// gomoku-move for require(): the engine loads asynchronously, so the
// CommonJS entry is its factory, loadGomoku().
"use strict";
module.exports = require("./gomoku-move.js");
