/*
 * Rondivale maps in Tiled: opens a game map (.map) as one layer of cells drawn with the game's
 * own pictures, and saves it back in the game's canonical form, byte for byte as the game's
 * generator writes it: every cell as its code in two digits and a blank, one line per row,
 * each ended by a line feed.
 *
 * The tileset "rondivale" has one tile per code (tile id = code - 1), each tile as large as the
 * largest picture with the picture at its top-left (rondivale-tiles.png, made by
 * tools/make_tiled_tiles.py); drawn with the offset below, every picture covers the cells it
 * covers in play.
 *
 * What the game could not read as meant is refused, with the file, line and column: unknown
 * codes, ragged rows and other damage when opening; flipped tiles, tiles of another tileset,
 * more than one layer and infinite maps when saving. Nothing is written then.
 */

var CELL = 16;              // px, a map cell
var TILE_W = 48;            // px, a tile of the tileset (the largest picture)
var TILE_H = 64;
var CODES = 45;             // codes 1 to 45; 0 is an empty cell
var MAX_CELLS = 2047;       // the game's screen positions are 16-bit
var TILESET = "rondivale";
var TILES_PICTURE = "rondivale-tiles.png";
var HERO = 1;

// The folder of this file: the tileset picture lies beside it.
var here = __filename.substring(0, __filename.lastIndexOf("/") + 1);

function at(fileName, line, column, reason) {
    return fileName + ":" + line + ":" + column + ": " + reason;
}

function shown(ch) {
    var c = ch.charCodeAt(0);
    return c >= 0x20 && c < 0x7f ? "'" + ch + "'" : "byte " + c;
}

function isDigit(ch) {
    return ch >= "0" && ch <= "9";
}

// The grid of a map file's text: {columns, rows, codes}, or throws "FILE:LINE:COLUMN: reason".
// The same rules as the game's reader of a player's map, except that the hero is not counted:
// a map being made may lack its start for a while.
function parse(fileName, text) {
    if (text.length === 0)
        throw new Error(fileName + ": the file is empty; a map has at least one row of cells");
    var lines = text.split("\n");
    if (lines[lines.length - 1] === "") lines.pop();  // the last line's own line end
    var columns = 0;
    var codes = [];
    for (var n = 0; n < lines.length; ++n) {
        var line = lines[n];
        var number = n + 1;
        if (line.length > 0 && line[line.length - 1] === "\r") line = line.substring(0, line.length - 1);
        if (line.length === 0)
            throw new Error(at(fileName, number, 1, "an empty line; every line is a row of cells"));
        if (number > MAX_CELLS)
            throw new Error(at(fileName, number, 1, "more than " + MAX_CELLS + " rows; a level holds at most that many"));
        var cells = Math.ceil(line.length / 3);
        if (n === 0) {
            if (cells > MAX_CELLS)
                throw new Error(at(fileName, 1, 1, "more than " + MAX_CELLS + " cells in a row; a level holds at most that many"));
            columns = cells;
        }
        for (var cell = 0; cell < cells; ++cell) {
            var c = cell * 3;
            if (cell >= columns)
                throw new Error(at(fileName, number, c + 1, "this row has more cells than the first row (" + columns + ")"));
            if (c + 1 >= line.length)
                throw new Error(at(fileName, number, c + 1, "a cell cut short; every cell is a two-character code and a blank"));
            var first = line[c], second = line[c + 1];
            if (!(isDigit(first) || first === " ") || !isDigit(second)) {
                var badFirst = !(isDigit(first) || first === " ");
                throw new Error(at(fileName, number, badFirst ? c + 1 : c + 2,
                                   shown(badFirst ? first : second) + " where a cell's code belongs (two digits, such as 07)"));
            }
            var code = (first === " " ? 0 : Number(first) * 10) + Number(second);
            if (code > CODES)
                throw new Error(at(fileName, number, c + 1, "unknown code " + code + "; the codes are 00 to " + CODES));
            if (c + 2 >= line.length)
                throw new Error(at(fileName, number, c + 3, "the blank after the row's last cell is missing"));
            if (line[c + 2] !== " ")
                throw new Error(at(fileName, number, c + 3, shown(line[c + 2]) + " where the blank after a cell belongs"));
            codes.push(code);
        }
        if (cells < columns)
            throw new Error(at(fileName, number, line.length + 1, "this row has " + cells + " cells, the first row " + columns));
    }
    return { columns: columns, rows: lines.length, codes: codes };
}

function isGameTileset(tileset) {
    return tileset && tileset.name === TILESET && tileset.tileWidth === TILE_W &&
           tileset.tileHeight === TILE_H && tileset.tileCount === CODES;
}

function makeTileset() {
    var tileset = new Tileset(TILESET);
    tileset.setTileSize(TILE_W, TILE_H);
    tileset.image = here + TILES_PICTURE;
    // Tiled draws a tile from the bottom-left corner of its cell; the game draws a picture from
    // the top-left corner of its cell.
    tileset.tileOffset = Qt.point(0, TILE_H - CELL);
    if (tileset.tileCount !== CODES)
        throw new Error(here + TILES_PICTURE + ": the game's tiles are missing (" + tileset.tileCount +
                        " tiles instead of " + CODES + "); install the extension again");
    return tileset;
}

function read(fileName) {
    var file = new TextFile(fileName, TextFile.ReadOnly);
    var text = file.readAll();
    file.close();
    var grid = parse(fileName, text);

    var map = new TileMap();
    map.setTileSize(CELL, CELL);
    map.setSize(grid.columns, grid.rows);
    map.orientation = TileMap.Orthogonal;
    var tileset = makeTileset();
    map.addTileset(tileset);
    var layer = new TileLayer("cells");
    layer.width = grid.columns;
    layer.height = grid.rows;
    var edit = layer.edit();
    for (var row = 0; row < grid.rows; ++row) {
        for (var column = 0; column < grid.columns; ++column) {
            var code = grid.codes[row * grid.columns + column];
            if (code > 0) edit.setTile(column, row, tileset.tile(code - 1));
        }
    }
    edit.apply();
    map.addLayer(layer);
    return map;
}

// Where a cell stands in the written file, and in Tiled's own coordinates.
function cellAt(fileName, column, row, reason) {
    return at(fileName, row + 1, 3 * column + 1, "the cell at x " + column + ", y " + row + ": " + reason);
}

// The text of the map, or throws the reason it cannot be saved.
function canonical(map, fileName) {
    if (map.infinite)
        throw new Error(fileName + ": an infinite map has no edges; give it a fixed size (Map > Map Properties)");
    if (map.tileWidth !== CELL || map.tileHeight !== CELL)
        throw new Error(fileName + ": the map's cells are " + map.tileWidth + " x " + map.tileHeight +
                        " px; the game's are " + CELL + " x " + CELL);
    if (map.width > MAX_CELLS || map.height > MAX_CELLS || map.width < 1 || map.height < 1)
        throw new Error(fileName + ": " + map.width + " x " + map.height + " cells; a level has 1 to " +
                        MAX_CELLS + " cells each way");
    if (map.layerCount !== 1 || !map.layerAt(0).isTileLayer)
        throw new Error(fileName + ": the map has " + map.layerCount + " layers; a Rondivale map is one tile layer of cells");
    var layer = map.layerAt(0);

    // The tileset of each cell is looked up only when another tileset is in use: tileAt's
    // tileset is not to be relied on in Tiled 1.8 on large maps, and cellAt's tile id is.
    var used = map.usedTilesets();
    var foreign = null;
    for (var i = 0; i < used.length; ++i)
        if (!isGameTileset(used[i])) foreign = used[i];
    if (foreign) {
        for (var y = 0; y < map.height; ++y)
            for (var x = 0; x < map.width; ++x) {
                var tile = layer.tileAt(x, y);
                if (tile && tile.tileset && !isGameTileset(tile.tileset))
                    throw new Error(cellAt(fileName, x, y, "a tile of the tileset '" + tile.tileset.name +
                                           "'; only the game's own tiles ('" + TILESET + "') make a map"));
            }
        throw new Error(fileName + ": the tileset '" + foreign.name + "' is used; only the game's own tiles ('" +
                        TILESET + "') make a map");
    }

    var lines = [];
    for (var row = 0; row < map.height; ++row) {
        var text = "";
        for (var column = 0; column < map.width; ++column) {
            var cell = layer.cellAt(column, row);
            var code = 0;
            if (cell.tileId >= 0) {
                if (cell.flippedHorizontally || cell.flippedVertically || cell.flippedAntiDiagonally)
                    throw new Error(cellAt(fileName, column, row, "a flipped or turned tile; the game draws every picture one way"));
                code = cell.tileId + 1;
                if (code > CODES)
                    throw new Error(cellAt(fileName, column, row, "tile " + cell.tileId + " is no code of the game"));
            }
            text += (code < 10 ? "0" : "") + code + " ";
        }
        lines.push(text + "\n");
    }
    return lines.join("");
}

function write(map, fileName) {
    var text;
    try {
        text = canonical(map, fileName);
    } catch (e) {
        // Tiled's command line only says that the export failed: the reason goes to the console.
        console.error(e.message);
        return e.message;
    }
    var file = new TextFile(fileName, TextFile.WriteOnly);
    file.write(text);
    file.commit();
    return "";
}

// "Play in Rondivale": saves the map being edited and starts the game on it (rondivale --map).
// The game to start is the one ./mapeditor.sh found: game.txt beside this file holds the folder
// to start it in and the program.
var started = [];  // the games started, kept so that they run on

function play() {
    var asset = tiled.activeAsset;
    if (!asset || !asset.isTileMap) {
        tiled.alert("Open a Rondivale map (.map) to play it.");
        return;
    }
    if (!/\.map$/.test(asset.fileName)) {
        tiled.alert("The game plays .map files: save this map as a Rondivale map first (File > Save As).");
        return;
    }
    if (asset.modified) tiled.trigger("Save");
    if (asset.modified) return;  // the save was refused, and Tiled has said why
    var folder = "", program = "rondivale";
    if (File.exists(here + "game.txt")) {
        var file = new TextFile(here + "game.txt", TextFile.ReadOnly);
        folder = file.readLine();
        program = file.readLine() || program;
        file.close();
    }
    var game = new Process();
    if (folder) game.workingDirectory = folder;
    game.start(program, ["--map", asset.fileName]);
    started.push(game);
}

// The format first: the command line (tiled --export-map) has no menus to extend.
tiled.registerMapFormat("rondivale", {
    name: "Rondivale map",
    extension: "map",
    read: read,
    write: write,
});

var playAction = tiled.registerAction("RondivalePlay", play);
playAction.text = "Play in Rondivale";
playAction.shortcut = "F6";
tiled.extendMenu("Map", [{ separator: true }, { action: "RondivalePlay" }]);

