#!/usr/bin/env node
// Runs the Khronos glTF validator on every .gltf and .glb file of a folder and its folders, as the
// tests export them: node tools/validate-gltf.js MODULES_DIR FOLDER. MODULES_DIR is the node_modules folder
// that make deps installs the validator into. Each file must give no error and no warning; an
// external resource is refused, since the host writes every buffer into the file itself. A folder
// without such files fails too, so that a test that wrote nothing is not taken for a pass.
'use strict';
const fs = require('fs');
const path = require('path');

const [modulesDir, folder] = process.argv.slice(2);
if (!modulesDir || !folder) {
  console.error('usage: validate-gltf.js MODULES_DIR FOLDER');
  process.exit(2);
}
let validator;
try {
  validator = require(path.resolve(modulesDir, 'gltf-validator'));
} catch (error) {
  console.error(`validate-gltf: the validator is not in ${modulesDir}: run make deps`);
  process.exit(2);
}

const shown = (file) => path.relative(folder, file);

async function validate(file) {
  let report;
  try {
    report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
      uri: shown(file),
      maxIssues: 100,
      externalResourceFunction: (uri) => Promise.reject(new Error(`external resource ${uri}`)),
    });
  } catch (error) {
    console.log(`${shown(file)}: not validated: ${error.message || error}`);
    return false;
  }
  const issues = report.issues;
  const bad = issues.messages.filter((m) => m.severity <= 1);
  for (const m of bad) {
    const kind = m.severity === 0 ? 'error' : 'warning';
    console.log(`${shown(file)}: ${kind} ${m.code} at ${m.pointer || '-'}: ${m.message}`);
  }
  console.log(`${shown(file)}: ${issues.numErrors} errors, ${issues.numWarnings} ` +
              `warnings, ${issues.numInfos} infos, ${issues.numHints} hints`);
  return issues.numErrors === 0 && issues.numWarnings === 0;
}

// The files of the folder and of its folders, as paths relative to it.
function filesBelow(top, below = '') {
  const names = [];
  for (const entry of fs.readdirSync(path.join(top, below), {withFileTypes: true})) {
    const name = path.join(below, entry.name);
    if (entry.isDirectory()) names.push(...filesBelow(top, name));
    else names.push(name);
  }
  return names;
}

async function main() {
  let names = [];
  try {
    names = filesBelow(folder).filter((n) => /\.(gltf|glb)$/i.test(n)).sort();
  } catch (error) {
    console.error(`validate-gltf: cannot list ${folder}: ${error.message}`);
    process.exit(1);
  }
  if (names.length === 0) {
    console.error(`validate-gltf: no .gltf or .glb file in ${folder}`);
    process.exit(1);
  }
  let failed = 0;
  for (const name of names) {
    if (!(await validate(path.join(folder, name)))) failed++;
  }
  console.log(`${names.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(`validate-gltf: ${error.stack || error}`);
  process.exit(1);
});
